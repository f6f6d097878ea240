// The interface through which the program sets the computer's clock, and the one installed instance of it.
// Foundation code calls it; the platform library implements it and the program installs that at start-up.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <memory>

namespace almanest {

class SystemClockSetter {
public:
    virtual ~SystemClockSetter() = default;
    // Sets the local wall-clock time; false when the system refused or could not be asked.
    virtual bool SetLocalDateTime(TDateTime value) = 0;
};

// Installs the setter used from now on (an empty pointer removes it) and returns the one it replaces.
std::shared_ptr<SystemClockSetter> InstallSystemClockSetter(std::shared_ptr<SystemClockSetter> setter);
// The installed setter, or an empty pointer when none is installed.
std::shared_ptr<SystemClockSetter> InstalledSystemClockSetter();

} // namespace almanest
