// A power control for tests: records every request and answers with a preset result.
#pragma once

#include "platform/power/PowerControl.h"

#include <vector>

namespace almanest {

class FakePowerControl : public PowerControl {
public:
    struct Request {
        PowerAction action;
        bool force;
        bool operator==(const Request&) const = default;
    };

    explicit FakePowerControl(bool accept = true) : accept_(accept) {}

    bool request(PowerAction action, bool force) override;

    const std::vector<Request>& requests() const { return requests_; }

private:
    bool accept_;
    std::vector<Request> requests_;
};

} // namespace almanest
