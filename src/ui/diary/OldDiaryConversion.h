// "老版本日记列表导入": every page file of the diary becomes a Word document in the folder "doc" beside it.
// LibreOffice's converter does the conversion (started with an argument list, no shell) from a deciphered
// copy of each page that is removed afterwards.
#pragma once

#include "platform/processes/CommandRunner.h"
#include "store/diary/DiaryStore.h"

#include <filesystem>
#include <string>
#include <vector>

namespace almanest {

inline constexpr char kOldDiaryOutputFolder[] = "doc";
inline constexpr char kOldDiaryConverterMissing[] =
    "没有找到 LibreOffice，无法把日记转换为 Word 文档。请先安装 LibreOffice 的文字处理组件"
    "（Debian/Ubuntu：sudo apt-get install libreoffice-writer），然后再试。";

struct TOldDiaryConversionOutcome {
    bool converterFound = false;
    std::vector<std::filesystem::path> converted; // the Word documents made
    std::vector<std::string> failures;            // one line per page that was not converted
};

class TOldDiaryConversion {
public:
    TOldDiaryConversion(const TDiaryStore& store, CommandRunner& commands)
        : store_(store), commands_(commands)
    {
    }

    // The page files: every ".html" under the diary folder, sub-folders included, except what earlier
    // conversions wrote.
    std::vector<std::filesystem::path> PageFiles() const;
    TOldDiaryConversionOutcome Run();

private:
    // Converts the deciphered copies of the pages of one folder into its "doc" folder.
    void ConvertFolder(const std::string& converter, const std::filesystem::path& folder,
                       const std::vector<std::filesystem::path>& pages, TOldDiaryConversionOutcome& outcome);

    const TDiaryStore& store_;
    CommandRunner& commands_;
};

} // namespace almanest
