// A clock setter for tests: remembers every moment it was asked to set and answers as told.
#include "platform/clock/FakeSystemClockSetter.h"

namespace almanest {

bool FakeSystemClockSetter::SetLocalDateTime(TDateTime value)
{
    requests_.push_back(value);
    return succeeds_;
}

} // namespace almanest
