// What an import of reminders reports.
#include "store/importexport/ImportReport.h"

#include <fmt/format.h>

namespace almanest {

// Picks one of three messages by testing in order: a zero Imported gives the plain failure text
// even when Failed has entries, an empty Failed gives the success text, and otherwise the
// unreadable line numbers are appended, as in "3, 7".
std::string ImportReportText(const TReminderImportResult& result)
{
    if (result.Imported == 0) {
        return "导入提醒记录失败！";
    }
    if (result.Failed.empty()) {
        return fmt::format("导入提醒记录成功，共导入{}条记录", result.Imported);
    }
    std::string text = fmt::format("共导入{}条提醒记录，导入失败：{}条", result.Imported,
                                   result.LineCount - result.Imported);
    text += "\n无法读取的行：";
    for (std::size_t i = 0; i < result.Failed.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(result.Failed[i].LineNumber);
    }
    return text;
}

} // namespace almanest
