// A clock setter for tests: remembers every moment it was asked to set and answers as told.
#pragma once

#include "foundation/calendar/SystemClockSetter.h"

#include <vector>

namespace almanest {

class FakeSystemClockSetter : public SystemClockSetter {
public:
    bool SetLocalDateTime(TDateTime value) override;

    // What later calls answer (true unless changed).
    void SetResult(bool succeeds) { succeeds_ = succeeds; }
    // Every moment asked for, in order, whether or not the call succeeded.
    const std::vector<TDateTime>& Requests() const { return requests_; }

private:
    bool succeeds_ = true;
    std::vector<TDateTime> requests_;
};

} // namespace almanest
