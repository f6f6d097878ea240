// Positions of the Sun and the Moon, nutation, and the moments of lunar phases and solar terms.
#include "foundation/calendar/SunAndMoon.h"

#include "foundation/calendar/AngleMath.h"
#include "foundation/calendar/AstronomyTables.h"
#include "foundation/calendar/Vsop87.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace almanest {

namespace {

using namespace astro_tables;

constexpr double kArcSecond = 1.0 / 3600.0;
constexpr double kJulianDaysPerCentury = 36525.0;
constexpr int kNutationTermsUsed = 31;
constexpr double kDateTimeOf2000 = 36526.0; // 2000-01-01 00:00
constexpr double kLunationsPerCentury = 1236.85;

double CenturiesSinceJ2000(double julianDay)
{
    return (julianDay - kJ2000) / kJulianDaysPerCentury;
}

double Polynomial(double t, double c0, double c1, double c2 = 0, double c3 = 0, double c4 = 0)
{
    return c0 + t * (c1 + t * (c2 + t * (c3 + t * c4)));
}

// --- Moon's position -------------------------------------------------------------------------------------

struct MoonArguments {
    double lp, d, m, mp, f, a1, a2, a3, e;
};

MoonArguments MoonArgumentsAt(double t)
{
    MoonArguments args{};
    args.lp =
        PutIn360(Polynomial(t, 218.3164477, 481267.88123421, -0.0015786, 1.0 / 538841, -1.0 / 65194000));
    args.d = PutIn360(Polynomial(t, 297.8501921, 445267.1114034, -0.0018819, 1.0 / 545868, -1.0 / 113065000));
    args.m = PutIn360(Polynomial(t, 357.5291092, 35999.0502909, -0.0001536, 1.0 / 24490000));
    args.mp = PutIn360(Polynomial(t, 134.9633964, 477198.8675055, 0.0087414, 1.0 / 69699, -1.0 / 14712000));
    args.f = PutIn360(Polynomial(t, 93.2720950, 483202.0175233, -0.0036539, -1.0 / 3526000, 1.0 / 863310000));
    args.a1 = PutIn360(119.75 + 131.849 * t);
    args.a2 = PutIn360(53.09 + 479264.290 * t);
    args.a3 = PutIn360(313.45 + 481266.484 * t);
    args.e = Polynomial(t, 1, -0.002516, -0.0000074);
    return args;
}

// E for terms with M, E squared for terms with 2M.
double EccentricityFactor(const MoonArguments& args, int multipleOfM)
{
    const int power = std::abs(multipleOfM);
    return power == 0 ? 1.0 : power == 1 ? args.e : args.e * args.e;
}

// --- Lunar phases ----------------------------------------------------------------------------------------

struct PhaseArguments {
    double k, t, e, m, mp, f, omega;
};

PhaseArguments PhaseArgumentsFor(double k)
{
    PhaseArguments args{};
    args.k = k;
    args.t = k / kLunationsPerCentury;
    const double t2 = args.t * args.t;
    const double t3 = t2 * args.t;
    const double t4 = t3 * args.t;
    args.e = 1 - 0.002516 * args.t - 0.0000074 * t2;
    args.m = PutIn360(2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3);
    args.mp = PutIn360(201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4);
    args.f = PutIn360(160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4);
    args.omega = PutIn360(124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3);
    return args;
}

double MeanPhaseJde(double k)
{
    const double t = k / kLunationsPerCentury;
    return 2451550.09766 + 29.530588861 * k + t * t * (0.00015437 + t * (-0.000000150 + t * 0.00000000073));
}

template <std::size_t N> double SumCorrections(const PhaseCorrection (&terms)[N], const PhaseArguments& args)
{
    double sum = 0;
    for (auto term = std::rbegin(terms); term != std::rend(terms); ++term) {
        const double argument =
            term->m * args.m + term->mp * args.mp + term->f * args.f + term->omega * args.omega;
        const double factor = term->ePower == 0 ? 1.0 : term->ePower == 1 ? args.e : args.e * args.e;
        sum += term->coefficient * factor * SinD(argument);
    }
    return sum;
}

double PlanetaryCorrections(const PhaseArguments& args)
{
    double sum = 0;
    for (auto term = std::rbegin(kPlanetaryCorrections); term != std::rend(kPlanetaryCorrections); ++term) {
        sum += term->coefficient * SinD(term->a0 + term->a1 * args.k + term->a2 * args.t * args.t);
    }
    return sum;
}

// The quarters' extra correction W: added at the first quarter, subtracted at the last.
double QuarterW(const PhaseArguments& args)
{
    return 0.00002 * CosD(2 * args.f) + 0.00002 * CosD(args.mp + args.m) - 0.00002 * CosD(args.mp - args.m) +
           0.00026 * CosD(args.mp) - 0.00038 * args.e * CosD(args.m) + 0.00306;
}

// Meeus's k of the phase nearest to the moment: a whole number of lunations since the new moon of
// 2000-01-06 plus the phase's part of a lunation.
double PhaseNumberNear(TMoonPhase phase, TDateTime moment)
{
    const double part = static_cast<int>(phase) / 8.0;
    const double lunations = (moment - kDateTimeOf2000) / kJulianDaysPerCentury * kLunationsPerCentury;
    return std::round(lunations - part) + part;
}

TDateTime MainPhaseTime(TMoonPhase phase, TDateTime moment)
{
    const double k = PhaseNumberNear(phase, moment);
    const PhaseArguments args = PhaseArgumentsFor(k);
    double correction = 0;
    switch (phase) {
    case TMoonPhase::NewMoon:
        correction = SumCorrections(kNewMoonCorrections, args);
        break;
    case TMoonPhase::FullMoon:
        correction = SumCorrections(kFullMoonCorrections, args);
        break;
    case TMoonPhase::FirstQuarter:
        correction = SumCorrections(kQuarterCorrections, args) + QuarterW(args);
        break;
    default: // last quarter
        correction = SumCorrections(kQuarterCorrections, args) - QuarterW(args);
        break;
    }
    return DateTimeOfJulianDate(MeanPhaseJde(k) + PlanetaryCorrections(args) + correction);
}

// The Moon's age in days: the elongation from the Sun as a part of the mean synodic month.
double MoonAge(TDateTime moment)
{
    const double elongation = PutIn360(MoonPosition(moment).longitude - SunPosition(moment).longitude);
    return elongation / 360.0 * kMeanSynodicMonth;
}

std::optional<TDateTime> OctantTime(TMoonPhase phase, TDateTime moment)
{
    constexpr int kMaxIterations = 50;
    constexpr double kTolerance = 1e-7;
    const double targetAge = static_cast<int>(phase) * kMeanSynodicMonth / 8.0;
    TDateTime estimate = DateTimeOfJulianDate(MeanPhaseJde(PhaseNumberNear(phase, moment)));
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        double error = MoonAge(estimate) - targetAge;
        // Wrapped both ways so that a step never leaves the lunation.
        if (error > kMeanSynodicMonth / 2) {
            error -= kMeanSynodicMonth;
        } else if (error < -kMeanSynodicMonth / 2) {
            error += kMeanSynodicMonth;
        }
        estimate -= error;
        if (std::abs(error) < kTolerance) {
            return estimate;
        }
    }
    return std::nullopt;
}

bool IsMainPhase(TMoonPhase phase)
{
    return static_cast<int>(phase) % 2 == 0;
}

void CheckPhase(TMoonPhase phase)
{
    const int value = static_cast<int>(phase);
    if (value < 0 || value > 7) {
        throw E_OutOfAlgorithmRange("Invalid TMoonPhase");
    }
}

// Lunations tried on either side of the moment before a phase search gives up.
// The smallest step of a Julian day near the moment. A double Julian day of our era resolves 4.7e-10 day
// (2^-31), during which the Sun moves up to 4.8e-10 degree: more than the term tolerance. Near the moment of
// a term the Sun's longitude then only takes values on a grid of that spacing, and the estimate can jump
// back and forth between two neighbours on either side of the target without ever meeting the tolerance.
double JulianDayResolution(TDateTime moment)
{
    const double julianDay = JulianDate(moment);
    return std::nextafter(julianDay, std::numeric_limits<double>::infinity()) - julianDay;
}

// A correction of no more than this many resolution steps ends the term iteration: the estimate is then as
// close to the moment as the arithmetic can tell (within about a tenth of a millisecond).
constexpr double kResolutionSteps = 4.0;

constexpr int kPhaseSearchSteps = 4;
constexpr double kPhaseSearchStep = 28.0;

} // namespace

Nutation NutationAt(double julianDay)
{
    const double t = CenturiesSinceJ2000(julianDay);
    const double d = PutIn360(Polynomial(t, 297.85036, 445267.111480, -0.0019142, 1.0 / 189474));
    const double m = PutIn360(Polynomial(t, 357.52772, 35999.050340, -0.0001603, -1.0 / 300000));
    const double mp = PutIn360(Polynomial(t, 134.96298, 477198.867398, 0.0086972, 1.0 / 56250));
    const double f = PutIn360(Polynomial(t, 93.27191, 483202.017538, -0.0036825, 1.0 / 327270));
    const double omega = PutIn360(Polynomial(t, 125.04452, -1934.136261, 0.0020708, 1.0 / 450000));
    double deltaPsi = 0;
    double deltaEpsilon = 0;
    for (int i = kNutationTermsUsed - 1; i >= 0; --i) {
        const NutationTerm& term = kNutationTerms[i];
        const double argument = term.d * d + term.m * m + term.mp * mp + term.f * f + term.omega * omega;
        deltaPsi += (term.psi0 + term.psi1 * t) * SinD(argument);
        deltaEpsilon += (term.eps0 + term.eps1 * t) * CosD(argument);
    }
    Nutation result;
    result.deltaPsi = deltaPsi * 0.0001 * kArcSecond;
    result.deltaEpsilon = deltaEpsilon * 0.0001 * kArcSecond;
    const double meanObliquity = Polynomial(t, 84381.448, -46.8150, -0.00059, 0.001813) * kArcSecond;
    result.obliquity = meanObliquity + result.deltaEpsilon;
    return result;
}

EclipticPosition SunPosition(TDateTime moment)
{
    const double julianDay = JulianDate(moment);
    const double t = CenturiesSinceJ2000(julianDay);
    const HeliocentricPosition earth = TVSOPEarth().PositionAt(julianDay);
    double l = PutIn360(RadToDeg(earth.longitude));
    double b = RadToDeg(earth.latitude);

    // FK5 correction of the heliocentric coordinates.
    const double lambdaPrime = l - 1.397 * t - 0.00031 * t * t;
    const double fk5Latitude = 0.03916 * (CosD(lambdaPrime) - SinD(lambdaPrime)) * kArcSecond;
    l += (-0.09033 + 0.03916 * (CosD(lambdaPrime) + SinD(lambdaPrime)) * TanD(b)) * kArcSecond;
    b += fk5Latitude;
    l = PutIn360(l);

    // Geocentric, with the FK5 correction applied once more (without the latitude term of the longitude).
    double theta = l + 180.0 - 0.09033 * kArcSecond;
    const double beta = -b + fk5Latitude;

    theta -= 20.4898 * kArcSecond / earth.radius;
    theta += NutationAt(julianDay).deltaPsi;
    return {PutIn360(theta), beta, earth.radius};
}

EclipticPosition MoonPosition(TDateTime moment)
{
    const double julianDay = JulianDate(moment);
    const MoonArguments args = MoonArgumentsAt(CenturiesSinceJ2000(julianDay));
    double sumL = 0;
    double sumR = 0;
    for (auto term = std::rbegin(kMoonLongitudeTerms); term != std::rend(kMoonLongitudeTerms); ++term) {
        const double argument = term->d * args.d + term->m * args.m + term->mp * args.mp + term->f * args.f;
        const double factor = EccentricityFactor(args, term->m);
        sumL += term->longitude * factor * SinD(argument);
        sumR += term->distance * factor * CosD(argument);
    }
    double sumB = 0;
    for (auto term = std::rbegin(kMoonLatitudeTerms); term != std::rend(kMoonLatitudeTerms); ++term) {
        const double argument = term->d * args.d + term->m * args.m + term->mp * args.mp + term->f * args.f;
        sumB += term->latitude * EccentricityFactor(args, term->m) * SinD(argument);
    }
    sumL += 3958 * SinD(args.a1) + 1962 * SinD(args.lp - args.f) + 318 * SinD(args.a2);
    sumB += -2235 * SinD(args.lp) + 382 * SinD(args.a3) + 175 * SinD(args.a1 - args.f) +
            175 * SinD(args.a1 + args.f) + 127 * SinD(args.lp - args.mp) - 115 * SinD(args.lp + args.mp);

    const double longitude = PutIn360(args.lp + sumL / 1e6 + NutationAt(julianDay).deltaPsi);
    return {longitude, sumB / 1e6, 385000.56 + sumR / 1000};
}

std::optional<TDateTime> MoonPhaseTime(TMoonPhase phase, TDateTime moment)
{
    CheckPhase(phase);
    if (IsMainPhase(phase)) {
        return MainPhaseTime(phase, moment);
    }
    return OctantTime(phase, moment);
}

std::optional<TDateTime> LastPhaseBefore(TMoonPhase phase, TDateTime moment)
{
    CheckPhase(phase);
    for (int step = -1; step < kPhaseSearchSteps; ++step) {
        const std::optional<TDateTime> candidate = MoonPhaseTime(phase, moment - step * kPhaseSearchStep);
        if (candidate && *candidate <= moment) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<TDateTime> NextPhaseAfter(TMoonPhase phase, TDateTime moment)
{
    CheckPhase(phase);
    for (int step = -1; step < kPhaseSearchSteps; ++step) {
        const std::optional<TDateTime> candidate = MoonPhaseTime(phase, moment + step * kPhaseSearchStep);
        if (candidate && *candidate >= moment) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<TDateTime> SolarTermMoment(int year, int c)
{
    constexpr int kMaxIterations = 50;
    constexpr double kToleranceDegrees = 3e-10;
    if (c < 0 || c > 23) {
        return std::nullopt;
    }
    const std::optional<TDateTime> newYear = TryEncodeDate(year, 1, 1);
    const std::optional<TDateTime> previousNewYear = TryEncodeDate(year - 1, 1, 1);
    const double days = c * 15.218424583 + 31 + 28 + 21;
    const std::optional<TDateTime> base = days > 365 ? previousNewYear : newYear;
    if (!base) {
        return std::nullopt;
    }
    TDateTime estimate = *base + days;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const double delta = PutIn180(15.0 * c - SunPosition(estimate).longitude);
        if (std::abs(delta) <= kToleranceDegrees) {
            return estimate;
        }
        const double correction = 58.0 * SinD(delta);
        estimate += correction;
        if (std::abs(correction) <= kResolutionSteps * JulianDayResolution(estimate)) {
            return estimate;
        }
    }
    return std::nullopt;
}

} // namespace almanest
