// Remembers the moments of the solar terms once computed, so that every calendar asks the Sun's position
// only once per term and year.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <optional>

namespace almanest {

// SolarTermMoment(year, c) (dynamical time), computed at the first request and kept for the whole process.
// Safe to call from several threads.
std::optional<TDateTime> CachedSolarTermMoment(int year, int c);

// Forgets every remembered moment (for measurements of the first computation).
void ClearSolarTermCache();

} // namespace almanest
