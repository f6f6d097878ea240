// What an import of reminders reports: how many lines (or records) it read, how many it stored, and the ones
// it could not read with the reason.
#pragma once

#include <string>
#include <vector>

namespace almanest {

// A line that could not be read, with its 1-based number among the file's lines and the reason.
struct TFailedImportLine {
    int LineNumber = 0;
    std::string Error;
};

struct TReminderImportResult {
    int LineCount = 0;
    int Imported = 0;
    std::vector<TFailedImportLine> Failed;
};

// The message that reports an import to the user.
std::string ImportReportText(const TReminderImportResult& result);

} // namespace almanest
