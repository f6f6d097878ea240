// Tests of the astronomical routines: Julian days, the Earth's VSOP87 series, nutation, the Sun's and the
// Moon's positions, lunar phases and solar term moments (checked against the worked examples of Meeus).
#include "foundation/calendar/AngleMath.h"
#include "foundation/calendar/SunAndMoon.h"
#include "foundation/calendar/Vsop87.h"

#include <cmath>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Checks the astronomy from its smallest parts up: angle reduction and Julian days, then the
// Earth's series and nutation, then the places of Sun and Moon, and at last the moments of phases
// and solar terms. The lower layers are held to published values. Moments found by a search are
// also put back into the position routines, where a phase has to show its elongation and a term
// its longitude. Nutation, Sun and Moon are in degrees, which this constant relates to arc
// seconds, while the Earth's heliocentric angles are in radians.
constexpr double kArcSecond = 1.0 / 3600.0;

TEST(AngleTest, ReductionAndAdjustedRemainder)
{
    EXPECT_DOUBLE_EQ(PutIn360(-90), 270);
    EXPECT_DOUBLE_EQ(PutIn360(725), 5);
    // The range is half open: a full turn reduces to 0, so 360 itself is not a result.
    EXPECT_DOUBLE_EQ(PutIn360(360), 0);
    // Here the result is the signed angle nearest to zero: 270 - 360 = -90 and -190 + 360 = 170.
    EXPECT_DOUBLE_EQ(PutIn180(270), -90);
    EXPECT_DOUBLE_EQ(PutIn180(-190), 170);
    // The result runs from 1 to the modulus instead of from 0, as months and cycle years are
    // counted: a multiple such as 24 or 0 gives the modulus itself.
    EXPECT_EQ(AdjustedMod(24, 12), 12);
    EXPECT_EQ(AdjustedMod(0, 60), 60);
    EXPECT_EQ(AdjustedMod(-1, 12), 11);
    EXPECT_EQ(AdjustedMod(13, 12), 1);
}

// The value is for midnight at the start of the date; Julian days begin at noon, hence the .5 in
// each row.
struct JulianDayCase {
    int year, month, day;
    double julianDay;
};

TEST(JulianDayTest, CalendarDatesBothCalendars)
{
    // 1582-10-04 and 1582-10-15 are one day apart, 2299159.5 and 2299160.5, because the calendar
    // change dropped the dates between. 1500-02-29 exists only in the Julian calendar.
    const JulianDayCase cases[] = {
        {2000, 1, 1, 2451544.5}, {1957, 10, 4, 2436115.5},  {1987, 6, 19, 2446965.5},
        {1600, 1, 1, 2305447.5}, {1582, 10, 15, 2299160.5}, {1582, 10, 4, 2299159.5},
        {333, 1, 27, 1842712.5}, {1500, 2, 29, 2268991.5},
    };
    for (const JulianDayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_DOUBLE_EQ(CalendarDateToJulianDay(c.year, c.month, c.day), c.julianDay);
        EXPECT_EQ(JulianDayToCalendarDate(c.julianDay), (CalendarDay{c.year, c.month, double(c.day)}));
    }
    const CalendarDay withTime = JulianDayToCalendarDate(2436116.31);
    EXPECT_EQ(withTime.year, 1957);
    EXPECT_EQ(withTime.month, 10);
    // The day carries the time as its fraction: 4 October begins at 2436115.5, and 2436116.31 lies
    // 0.81 later.
    EXPECT_NEAR(withTime.day, 4.81, 1e-6);
    EXPECT_DOUBLE_EQ(JulianDate(EncodeDate(2000, 1, 1)), 2451544.5);
    EXPECT_DOUBLE_EQ(DateTimeOfJulianDate(2451544.5), EncodeDate(2000, 1, 1));
}

struct JulianDayErrorCase {
    int year, month, day;
    const char* message;
};

TEST(JulianDayTest, InvalidDatesRaise)
{
    // 1700 is a Gregorian century year not divisible by 400, so it has no 29 February, unlike 1500
    // above. The dropped dates are tried at both ends, 5 and 14 October, and in the middle.
    const JulianDayErrorCase cases[] = {
        {0, 1, 1, "Invalid year"},
        {10000, 1, 1, "Invalid year"},
        {2024, 13, 1, "Invalid month"},
        {2024, 0, 1, "Invalid month"},
        {2023, 2, 29, "Invalid day"},
        {1700, 2, 29, "Invalid day"},
        {1582, 10, 10, "Date invalid due to calendar change"},
        {1582, 10, 5, "Date invalid due to calendar change"},
        {1582, 10, 14, "Date invalid due to calendar change"},
    };
    for (const JulianDayErrorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        try {
            CalendarDateToJulianDay(c.year, c.month, c.day);
            // The message is compared only in the handler, so a call that returned normally would
            // pass unnoticed without this failure.
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_THROW(JulianDayToCalendarDate(-1), std::invalid_argument);
}

TEST(VsopTest, EarthAtTheCheckValuesOfTheTheory)
{
    // The check values published with VSOP87D for the Earth at JD 2451545.0.
    const HeliocentricPosition earth = TVSOPEarth().PositionAt(2451545.0);
    EXPECT_NEAR(earth.longitude, 1.7519238681, 1e-9);
    EXPECT_NEAR(earth.latitude, -0.0000039656, 1e-10);
    EXPECT_NEAR(earth.radius, 0.9833276819, 1e-9);
}

TEST(VsopTest, EarthNearMeeusExample)
{
    // 1992-10-13 0h TD (Meeus, example 25.b, computed there with the abridged series: agreement to 0.3").
    const HeliocentricPosition earth = TVSOPEarth().PositionAt(2448908.5);
    // The longitude is not reduced to one turn: -43.63 radians is almost seven turns below zero.
    // Reducing it inside PositionAt would break this comparison.
    EXPECT_NEAR(earth.longitude, -43.63484796, 1.5e-6);
    EXPECT_NEAR(earth.latitude, -0.00000312, 1e-6);
    EXPECT_NEAR(earth.radius, 0.99760775, 1e-6);
}

TEST(NutationTest, MeeusExample)
{
    // 1987-04-10 0h TD (Meeus, example 22.a).
    const Nutation nutation = NutationAt(2446895.5);
    // The 31 terms used agree with the full series to a few thousandths of an arc second.
    EXPECT_NEAR(nutation.deltaPsi / kArcSecond, -3.788, 0.005);
    EXPECT_NEAR(nutation.deltaEpsilon / kArcSecond, 9.443, 0.005);
    // The expected 36.850" already contains the 9.443" of nutation; the mean obliquity would end
    // in 27.407" and miss the tolerance of 0.01" by far.
    EXPECT_NEAR(nutation.obliquity, 23 + 26.0 / 60 + 36.850 / 3600, 0.01 * kArcSecond);
}

TEST(SunPositionTest, ApparentLongitudeAtMeeusExample)
{
    // The same moment as in the Earth test above. The Earth's -43.63484796 radians reduce to
    // 19.907372 degrees, which puts the Sun opposite at 199.907372. The expected 199.906056 is
    // 4.7" less, far beyond the tolerance, so the corrections to the apparent place have to be in
    // the result.
    const EclipticPosition sun = SunPosition(DateTimeOfJulianDate(2448908.5));
    EXPECT_NEAR(sun.longitude, 199 + 54.0 / 60 + 21.8 / 3600, 0.5 * kArcSecond);
    EXPECT_NEAR(sun.latitude, 0.72 * kArcSecond, 0.05 * kArcSecond);
    EXPECT_NEAR(sun.distance, 0.99760775, 1e-6);
}

TEST(MoonPositionTest, MeeusExample)
{
    // 1992-04-12 0h TD (Meeus, example 47.a): apparent longitude 133.162655 + delta psi 0.004610.
    const EclipticPosition moon = MoonPosition(DateTimeOfJulianDate(2448724.5));
    EXPECT_NEAR(moon.longitude, 133.167265, 2e-5);
    EXPECT_NEAR(moon.latitude, -3.229126, 1e-6);
    // The Moon's distance is in kilometres, the Sun's in astronomical units.
    EXPECT_NEAR(moon.distance, 368409.7, 0.1);
}

TEST(MoonPhaseTest, MainPhasesOfMeeusExamples)
{
    // k = -283: the new moon of 1977-02-18; k = 544.75: the last quarter of 2044-01-21.
    EXPECT_NEAR(JulianDate(MoonPhaseTime(TMoonPhase::NewMoon, EncodeDate(1977, 2, 15)).value()),
                2443192.65118, 1e-5);
    EXPECT_NEAR(JulianDate(MoonPhaseTime(TMoonPhase::LastQuarter, EncodeDate(2044, 1, 20)).value()),
                2467636.49186, 1e-5);
}

TEST(MoonPhaseTest, OctantsMeetTheirAgeInTheNearbyLunation)
{
    // Steps of 5.3 days do not divide the lunation evenly, so the searches start at many different
    // ages of the Moon.
    for (TDateTime moment = EncodeDate(2024, 1, 1); moment < EncodeDate(2025, 1, 1); moment += 5.3) {
        // The odd values are the octants, an eighth of a turn apart: phase 3 means an elongation
        // of 3 * 45 = 135 degrees.
        for (const int value : {1, 3, 5, 7}) {
            const auto phase = static_cast<TMoonPhase>(value);
            SCOPED_TRACE(testing::Message() << FormatDateTime("yyyy-mm-dd", moment) << " phase " << value);
            const std::optional<TDateTime> octant = MoonPhaseTime(phase, moment);
            ASSERT_TRUE(octant);
            EXPECT_LT(std::abs(*octant - moment), 22.0);
            const double elongation =
                PutIn360(MoonPosition(*octant).longitude - SunPosition(*octant).longitude);
            EXPECT_NEAR(elongation, value * 45.0, 1e-4);
            // It lies between the two main phases around it.
            const auto before = static_cast<TMoonPhase>(value - 1);
            // The octant 7 is followed by the new moon, (7 + 1) % 8 = 0.
            const auto after = static_cast<TMoonPhase>((value + 1) % 8);
            EXPECT_LT(*octant - LastPhaseBefore(before, *octant).value(), 8.5);
            EXPECT_LT(NextPhaseAfter(after, *octant).value() - *octant, 8.5);
        }
    }
}

TEST(MoonPhaseTest, SearchesIncludeThePhaseMomentItself)
{
    const TDateTime newMoon = MoonPhaseTime(TMoonPhase::NewMoon, EncodeDate(2024, 2, 9)).value();
    // Both searches must return the very moment they were given, bit for bit. The next two checks
    // step 1e-6 of a day, under a tenth of a second, to the far side and must land a whole
    // lunation away.
    EXPECT_EQ(LastPhaseBefore(TMoonPhase::NewMoon, newMoon), newMoon);
    EXPECT_EQ(NextPhaseAfter(TMoonPhase::NewMoon, newMoon), newMoon);
    EXPECT_NEAR(LastPhaseBefore(TMoonPhase::NewMoon, newMoon - 1e-6).value(), newMoon - 29.5, 0.5);
    EXPECT_NEAR(NextPhaseAfter(TMoonPhase::NewMoon, newMoon + 1e-6).value(), newMoon + 29.5, 0.5);
    // 2024-02-09 22:59 universal time.
    EXPECT_NEAR(newMoon, EncodeDateTime(2024, 2, 9, 22, 59, 0, 0), 2.0 / kMinsPerDay);
}

TEST(MoonPhaseTest, PhaseOutsideZeroToSevenRaises)
{
    for (const int value : {8, -1}) {
        const auto phase = static_cast<TMoonPhase>(value);
        EXPECT_THROW(MoonPhaseTime(phase, EncodeDate(2024, 1, 1)), E_OutOfAlgorithmRange);
        EXPECT_THROW(LastPhaseBefore(phase, EncodeDate(2024, 1, 1)), E_OutOfAlgorithmRange);
        EXPECT_THROW(NextPhaseAfter(phase, EncodeDate(2024, 1, 1)), E_OutOfAlgorithmRange);
    }
    try {
        MoonPhaseTime(static_cast<TMoonPhase>(8), 0);
    } catch (const E_OutOfAlgorithmRange& error) {
        EXPECT_STREQ(error.what(), "Invalid TMoonPhase");
    }
}

// The index c counts steps of 15 degrees from the March equinox, and year is the Gregorian year of
// the day found: c = 19 is 285 degrees and falls on 5 January of the same year.
struct TermMomentCase {
    int year, c;
    int month, day; // dynamical time
};

TEST(SolarTermMomentTest, TermsFallOnTheirDaysAndHitTheirLongitude)
{
    // The last four: terms whose iteration jumped for ever between two moments a step of the Julian day
    // apart, one on either side of the longitude, each farther from it than the tolerance.
    const TermMomentCase cases[] = {
        {2024, 0, 3, 20}, {2024, 21, 2, 4},   {2024, 19, 1, 5},  {2024, 6, 6, 20}, {2024, 18, 12, 21},
        {1900, 23, 3, 6}, {2128, 16, 11, 22}, {2309, 20, 1, 20}, {2348, 6, 6, 21}, {2430, 10, 8, 22},
    };
    for (const TermMomentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " c=" << c.c);
        const std::optional<TDateTime> moment = SolarTermMoment(c.year, c.c);
        ASSERT_TRUE(moment);
        EXPECT_EQ(DateOf(*moment), EncodeDate(c.year, c.month, c.day));
        // The difference is reduced around zero because the longitude for c = 0 may come out just
        // below 360, which is a tiny error and not a full turn.
        EXPECT_NEAR(PutIn180(SunPosition(*moment).longitude - 15.0 * c.c), 0, 1e-9);
    }
    // The March equinox of 2024: 03:07 dynamical time (03:06 universal time).
    EXPECT_NEAR(SolarTermMoment(2024, 0).value(), EncodeDateTime(2024, 3, 20, 3, 7, 0, 0), 1.0 / kMinsPerDay);
}

TEST(SolarTermMomentTest, IndexOutsideTheRangeGivesNothing)
{
    // A bad index gives an empty optional, whereas a bad phase raises. The valid ends, 0 and 23,
    // are among the cases above.
    EXPECT_FALSE(SolarTermMoment(2024, -1));
    EXPECT_FALSE(SolarTermMoment(2024, 24));
}

} // namespace
} // namespace almanest
