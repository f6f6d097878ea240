// Evaluation of the VSOP87 planetary theory: heliocentric ecliptic coordinates of a planet from its series,
// and the complete series of the Earth (version D: ecliptic and equinox of date).
#pragma once

#include "foundation/calendar/AstronomyTables.h"

#include <span>

namespace almanest {

// Heliocentric coordinates: longitude and latitude in radians, radius vector in astronomical units.
struct HeliocentricPosition {
    double longitude = 0, latitude = 0, radius = 0;
};

// A planet's VSOP87 series. Each coordinate is sum over alpha of tau^alpha times the sum of its terms
// A cos(B + C tau), tau = (JD - 2451545.0) / 365250, scaled by 1e-8. The terms of a power are summed from the
// smallest to the largest so that double precision keeps the small ones.
class TVSOP {
public:
    virtual ~TVSOP() = default;

    HeliocentricPosition PositionAt(double julianDay) const;
    double Longitude(double julianDay) const;
    double Latitude(double julianDay) const;
    double Radius(double julianDay) const;

protected:
    // The terms of power alpha of each coordinate; an empty span past the last power.
    virtual std::span<const astro_tables::VsopTerm> LongitudeTerms(int alpha) const = 0;
    virtual std::span<const astro_tables::VsopTerm> LatitudeTerms(int alpha) const = 0;
    virtual std::span<const astro_tables::VsopTerm> RadiusTerms(int alpha) const = 0;

private:
    template <typename Series> static double Evaluate(const Series& termsOfPower, double julianDay);
};

// The Earth: longitude L0..L5, latitude B0..B4, radius R0..R5, all terms.
class TVSOPEarth final : public TVSOP {
protected:
    std::span<const astro_tables::VsopTerm> LongitudeTerms(int alpha) const override;
    std::span<const astro_tables::VsopTerm> LatitudeTerms(int alpha) const override;
    std::span<const astro_tables::VsopTerm> RadiusTerms(int alpha) const override;
};

} // namespace almanest
