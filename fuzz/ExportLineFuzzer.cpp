// libFuzzer entry point: the reminder text import. Any file reads without a fault, line by line into records
// or line errors; every record read writes an export line that reads back as the same record, and a file of
// such lines reads back line for line.
#include "FuzzSupport.h"
#include "foundation/reminders/ReminderExportLine.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/TextEncoding.h"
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
    // The file the export writes (without the disk, whose flushes would slow the run down).
    std::string bytes;
    for (const std::string& line : written) {
        bytes += Utf8ToGb18030(line) + "\r\n";
    }
    std::vector<std::string> readBack;
    for (Gb18030Line& line : Gb18030ToUtf8Lines(bytes)) {
        readBack.push_back(std::move(line.text));
    }
    fuzz::Check(readBack == written, "a file of export lines reads back");
    return 0;
}
