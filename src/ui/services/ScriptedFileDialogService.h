// File dialogs for tests: answered from a prepared list of paths, every request recorded, nothing shown.
#pragma once

#include "ui/services/FileDialogService.h"

#include <deque>
#include <vector>

namespace almanest {

class ScriptedFileDialogService : public FileDialogService {
public:
    // The answer to the next dialog not yet answered; the empty text stands for "cancelled".
    void answer(const QString& path) { answers_.push_back(path); }

    // Pops the next prepared answer; the empty text (cancelled) when none is left.
    QString choose(const FileDialogRequest& request) override;

    const std::vector<FileDialogRequest>& requests() const { return requests_; }
    std::size_t unusedAnswers() const { return answers_.size(); }

private:
    std::deque<QString> answers_;
    std::vector<FileDialogRequest> requests_;
};

} // namespace almanest
