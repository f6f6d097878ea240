// File dialogs for tests: answered from a prepared list of paths, every request recorded, nothing shown.
#include "ui/services/ScriptedFileDialogService.h"

namespace almanest {

QString ScriptedFileDialogService::choose(const FileDialogRequest& request)
{
    requests_.push_back(request);
    if (answers_.empty())
        return {};
    QString path = answers_.front();
    answers_.pop_front();
    return path;
}

} // namespace almanest
