// Positions of the Sun and the Moon, nutation, the moments of the Moon's phases and of the solar terms
// (the methods of Meeus, "Astronomical Algorithms"). Moments are continuous day counts since 1899-12-30 00:00
// (the same as date-time values from that day on; before it a date-time value counts its time of day away
// from zero), in dynamical time; DeltaT.h brings them to universal time.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <optional>
#include <stdexcept>

namespace almanest {

// Raised for a request the algorithms cannot answer ("Invalid TMoonPhase").
class E_OutOfAlgorithmRange : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The eight phases of a lunation: the four main phases and the octants between them.
enum class TMoonPhase : int {
    NewMoon = 0,
    WaxingCrescent = 1,
    FirstQuarter = 2,
    WaxingGibbous = 3,
    FullMoon = 4,
    WaningGibbous = 5,
    LastQuarter = 6,
    WaningCrescent = 7,
};

inline constexpr double kMeanSynodicMonth = 29.530589;

// Nutation in longitude and obliquity and the true obliquity of the ecliptic, in degrees.
struct Nutation {
    double deltaPsi = 0, deltaEpsilon = 0, obliquity = 0;
};
Nutation NutationAt(double julianDay);

// Apparent geocentric ecliptic coordinates of a body in degrees; the distance in astronomical units for the
// Sun and in kilometres for the Moon.
struct EclipticPosition {
    double longitude = 0, latitude = 0, distance = 0;
};
// The Sun's apparent position from the Earth's VSOP87 series, with the FK5 correction, aberration and
// nutation.
EclipticPosition SunPosition(TDateTime moment);
// The Moon's apparent position from the 60 + 60 periodic terms of its longitude, distance and latitude.
EclipticPosition MoonPosition(TDateTime moment);

// The moment of the given phase near the moment (Meeus's k counted from 2000-01-01, so within about 20 days).
// Main phases come from the mean phase and its periodic corrections; octants are found by iterating on the
// Moon's age, nothing when that does not converge. Throws E_OutOfAlgorithmRange "Invalid TMoonPhase" for a
// value outside 0..7.
std::optional<TDateTime> MoonPhaseTime(TMoonPhase phase, TDateTime moment);
// The latest moment of the phase at or before, and the earliest at or after the moment; nothing when the
// bounded search finds none.
std::optional<TDateTime> LastPhaseBefore(TMoonPhase phase, TDateTime moment);
std::optional<TDateTime> NextPhaseAfter(TMoonPhase phase, TDateTime moment);

// The moment in the Gregorian year at which the Sun's apparent longitude is 15 c degrees (c 0..23, 0 being
// the March equinox; c = 19..23 fall in January to March). Nothing when c is outside 0..23 or the bounded
// iteration does not converge.
std::optional<TDateTime> SolarTermMoment(int year, int c);

} // namespace almanest
