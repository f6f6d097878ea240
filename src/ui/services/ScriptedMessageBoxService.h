// Message boxes for tests: answered from a prepared list of buttons, every request recorded, nothing shown.
#pragma once

#include "ui/services/MessageBoxService.h"

#include <deque>
#include <vector>

namespace almanest {

class ScriptedMessageBoxService : public MessageBoxService {
public:
    // The answer to the next box not yet answered.
    void answer(QMessageBox::StandardButton button) { answers_.push_back(button); }

    // Pops the next prepared answer; NoButton when none is left.
    QMessageBox::StandardButton show(const MessageRequest& request) override;

    const std::vector<MessageRequest>& requests() const { return requests_; }
    std::size_t unusedAnswers() const { return answers_.size(); }

private:
    std::deque<QMessageBox::StandardButton> answers_;
    std::vector<MessageRequest> requests_;
};

} // namespace almanest
