// Tests of ΔT (TT − UT) and of the conversions between dynamical and universal time.
#include "foundation/calendar/DeltaT.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

constexpr double kSecondsPerDay = 86400.0;

struct DeltaTCase {
    double year, seconds, tolerance;
};

TEST(DeltaTTest, FollowsTheObservedValues)
{
    // ΔT observed at the start of these years, which the fit follows to a few tenths of a second.
    const DeltaTCase cases[] = {
        {1700, 9.0, 0.5},  {1800, 13.7, 0.5}, {1860, 7.6, 0.5},  {1900, -2.7, 0.5},
        {1920, 21.2, 0.5}, {1950, 29.1, 0.5}, {1975, 45.5, 0.5}, {2000, 63.8, 0.5},
    };
    for (const DeltaTCase& c : cases) {
        EXPECT_NEAR(DeltaTSeconds(c.year), c.seconds, c.tolerance) << c.year;
    }
}

TEST(DeltaTTest, ExtrapolatesBeyondTheObservations)
{
    // After 2150 and before −500 the parabola −20 + 32 u², u in centuries from 1820; between 2050 and 2150 a
    // bridge onto it.
    const DeltaTCase cases[] = {
        {2200, -20 + 32 * 3.8 * 3.8, 1e-9},
        {2150, -20 + 32 * 3.3 * 3.3, 1e-9},
        {2100, -20 + 32 * 2.8 * 2.8 - 0.5628 * 50, 1e-9},
        {-1000, -20 + 32 * 28.2 * 28.2, 1e-6},
        {1000, 1574.2, 1e-9},
        {0, 10583.6, 1e-9},
    };
    for (const DeltaTCase& c : cases) {
        EXPECT_NEAR(DeltaTSeconds(c.year), c.seconds, c.tolerance) << c.year;
    }
}

TEST(DeltaTTest, SpansMeetWithoutAJump)
{
    for (const double boundary : {-500.0, 500.0, 1600.0, 1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0,
                                  1961.0, 1986.0, 2005.0, 2050.0, 2150.0}) {
        EXPECT_NEAR(DeltaTSeconds(boundary - 1e-9), DeltaTSeconds(boundary), 0.3) << boundary;
    }
}

TEST(DeltaTTest, UniversalTimeRunsBehindDynamicalTime)
{
    const TDateTime start2000 = EncodeDate(2000, 1, 1);
    EXPECT_NEAR((start2000 - UniversalFromDynamicalTime(start2000)) * kSecondsPerDay, 63.86, 0.01);
    EXPECT_NEAR((DynamicalFromUniversalTime(start2000) - start2000) * kSecondsPerDay, 63.86, 0.01);
    for (const TDateTime moment :
         {EncodeDateTime(1890, 2, 4, 3, 0, 0, 0), EncodeDateTime(2115, 2, 24, 16, 0, 0, 0)}) {
        EXPECT_NEAR(DynamicalFromUniversalTime(UniversalFromDynamicalTime(moment)), moment, 1e-9);
    }
}

} // namespace
} // namespace almanest
