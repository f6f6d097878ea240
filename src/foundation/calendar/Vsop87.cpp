// Evaluation of the VSOP87 planetary theory and the Earth's series.
#include "foundation/calendar/Vsop87.h"

#include "foundation/calendar/AngleMath.h"

#include <cmath>

namespace almanest {

namespace {

// Turns a planet's tables of cosine terms into its heliocentric position at a Julian day.
// PositionAt asks for the three coordinates in turn, and each one hands Evaluate a small function
// that fetches its terms by power of time. Evaluate counts the powers, sums each one through
// SumTerms and scales the result. The Earth's class only supplies tables, and nothing is kept
// between calls.
constexpr double kJulianDaysPerMillennium = 365250.0;
constexpr double kVsopUnit = 1e-8;

double SumTerms(std::span<const astro_tables::VsopTerm> terms, double tau)
{
    double sum = 0;
    for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
        sum += term->a * std::cos(term->b + term->c * tau);
    }
    return sum;
}

std::span<const astro_tables::VsopTerm>
PowerOf(std::span<const std::span<const astro_tables::VsopTerm>> series, int alpha)
{
    // Evaluate finds the end of a series by asking for one power too many, so an index past the
    // table must give an empty span.
    if (alpha < 0 || alpha >= static_cast<int>(series.size())) {
        return {};
    }
    return series[static_cast<std::size_t>(alpha)];
}

} // namespace

template <typename Series> double TVSOP::Evaluate(const Series& termsOfPower, double julianDay)
{
    const double tau = (julianDay - kJ2000) / kJulianDaysPerMillennium;
    int powers = 0;
    // Counting stops at the first empty power, so a series must have no gaps: terms behind an
    // empty power would be ignored.
    while (!termsOfPower(powers).empty()) {
        ++powers;
    }
    // Horner's scheme from the highest power down: small contributions are added first.
    double result = 0;
    // With three powers this gives (S2 * tau + S1) * tau + S0; with none the result stays 0.
    for (int alpha = powers - 1; alpha >= 0; --alpha) {
        result = result * tau + SumTerms(termsOfPower(alpha), tau);
    }
    return result * kVsopUnit;
}

double TVSOP::Longitude(double julianDay) const
{
    return Evaluate([this](int alpha) { return LongitudeTerms(alpha); }, julianDay);
}

double TVSOP::Latitude(double julianDay) const
{
    return Evaluate([this](int alpha) { return LatitudeTerms(alpha); }, julianDay);
}

double TVSOP::Radius(double julianDay) const
{
    return Evaluate([this](int alpha) { return RadiusTerms(alpha); }, julianDay);
}

HeliocentricPosition TVSOP::PositionAt(double julianDay) const
{
    return {Longitude(julianDay), Latitude(julianDay), Radius(julianDay)};
}

std::span<const astro_tables::VsopTerm> TVSOPEarth::LongitudeTerms(int alpha) const
{
    return PowerOf(astro_tables::kVsopEarthLongitude, alpha);
}

std::span<const astro_tables::VsopTerm> TVSOPEarth::LatitudeTerms(int alpha) const
{
    return PowerOf(astro_tables::kVsopEarthLatitude, alpha);
}

std::span<const astro_tables::VsopTerm> TVSOPEarth::RadiusTerms(int alpha) const
{
    return PowerOf(astro_tables::kVsopEarthRadius, alpha);
}

} // namespace almanest
