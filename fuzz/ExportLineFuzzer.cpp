// libFuzzer entry point: the reminder text import. Any file reads without a fault, line by line into records
// or line errors; every record read writes an export line that reads back as the same record, and a file of
// such lines reads back line for line.
#include "FuzzSupport.h"
#include "foundation/reminders/ReminderExportLine.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/LibraryError.h"
#include "store/importexport/ReminderTextFile.h"
#include "store/importexport/ReminderTextImport.h"

#include <vector>

using namespace almanest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("reminders.txt");
    file.Write(fuzz::AsText(data, size));
    std::vector<std::string> lines;
    try {
        lines = LoadReminderTextFile(file.path());
    } catch (const ElkError&) {
        return 0;
    }
    const TParsedReminderFile parsed = ParseReminderLines(lines);
    fuzz::Check(parsed.LineCount() == static_cast<int>(lines.size()), "every line is a record or an error");
    std::vector<std::string> written;
    for (const TScheduleInfo& reminder : parsed.Reminders) {
        const std::string line = ScheduleInfoToLine(reminder);
        TScheduleInfo again;
        InitScheduleInfo(again);
        LineToScheduleInfo(line, again);
        fuzz::Check(ScheduleInfoToLine(again) == line, "an export line reads back as the same record");
        written.push_back(line);
    }
    SaveReminderTextFile(file.path(), written);
    fuzz::Check(LoadReminderTextFile(file.path()) == written, "a file of export lines reads back");
    return 0;
}
