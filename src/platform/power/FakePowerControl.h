// A power control for tests: records every request and answers it through the event loop with a preset
// answer, as the system does.
#pragma once

#include "platform/power/PowerControl.h"

#include <QObject>
#include <vector>

namespace almanest {

class FakePowerControl : public PowerControl {
public:
    struct Request {
        PowerAction action;
        bool force;
        bool operator==(const Request&) const = default;
    };

    static constexpr char kRefusal[] = "Interactive authentication required.";

    // `accept` false refuses every request with kRefusal.
    explicit FakePowerControl(bool accept = true) : accept_(accept) {}

    void request(PowerAction action, bool force, AnswerHandler answered) override;

    const std::vector<Request>& requests() const { return requests_; }

private:
    bool accept_;
    std::vector<Request> requests_;
    QObject answers_; // answers still queued are dropped with it
};

} // namespace almanest
