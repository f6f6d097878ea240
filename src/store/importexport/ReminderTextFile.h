// The reminder text file of the import and export: one export line per reminder, GB18030 on disk, lines
// ending in CR LF, no header.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace almanest {

// The lines of the file as UTF-8, without their line ends; blank lines are left out. Throws ElkError when
// the file cannot be read.
std::vector<std::string> LoadReminderTextFile(const std::filesystem::path& fileName);

// Replaces the file with the lines, each ended by CR LF, in GB18030. The file is written beside the target
// and renamed over it, so a failure leaves the old file as it was. Throws ElkError when it cannot be written.
void SaveReminderTextFile(const std::filesystem::path& fileName, const std::vector<std::string>& lines);

} // namespace almanest
