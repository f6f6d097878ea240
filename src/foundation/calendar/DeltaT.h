// ΔT = TT − UT: how far dynamical time, the uniform time of the astronomical theories (and of every moment
// that SunAndMoon computes), runs ahead of universal time, the time of the Earth's rotation that clocks keep.
// About a minute in our days; the astronomical moments have to be brought to universal time before their
// civil day is taken.
#pragma once

#include "foundation/calendar/DateTime.h"

namespace almanest {

// ΔT in seconds at a decimal year (2000.0 is the start of 2000), by the polynomial fit of Espenak and Meeus
// for the years −1999 to 3000 (before −500 and after 2150 by its long-term parabola, which it extends).
double DeltaTSeconds(double decimalYear);

// A moment (continuous day count since 1899-12-30) moved between dynamical and universal time.
TDateTime UniversalFromDynamicalTime(TDateTime dynamical);
TDateTime DynamicalFromUniversalTime(TDateTime universal);

} // namespace almanest
