// The conversion of the diary's pages into Word documents through LibreOffice.
#include "ui/diary/OldDiaryConversion.h"

#include "foundation/text/LibraryError.h"
#include "foundation/text/StringRoutines.h"
#include "store/diary/DiaryError.h"
#include "store/diary/DiaryFolder.h"
#include "store/diary/DiaryPageFile.h"

#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <map>
#include <system_error>

namespace almanest {
namespace {

// Turns the diary's encrypted page files into Word documents, with one converter run per folder.
// Run looks for a converter program, groups what PageFiles finds by parent folder and hands each
// group to ConvertFolder. That method writes deciphered copies into a temporary folder, runs the
// converter on them and reports into the outcome that Run passes along. A page that cannot be read
// adds a failure line and the others go on.
constexpr const char* kConverterNames[] = {"soffice", "libreoffice"};
constexpr char kWordExtension[] = ".doc";
// The time limit of a run is this base plus a share for each page copied, so three pages get 60 +
// 3 * 10 = 90 seconds.
constexpr std::chrono::seconds kConverterStartTime{60};
constexpr std::chrono::seconds kConverterTimePerPage{10};
constexpr char kPageUnderAnotherKey[] = "无法用当前的日记密钥解开";
constexpr char kConversionFailed[] = "转换失败";

std::string FailureLine(const std::filesystem::path& page, const std::string& reason)
{
    return page.string() + "：" + reason;
}

} // namespace

std::vector<std::filesystem::path> TOldDiaryConversion::PageFiles() const
{
    std::vector<std::filesystem::path> pages;
    // Errors go into a code instead of being thrown: a diary folder that cannot be opened gives an
    // empty list, and an error on the way ends the walk with the pages found so far.
    std::error_code error;
    auto it = std::filesystem::recursive_directory_iterator(store_.Folder(), error);
    for (const auto end = std::filesystem::recursive_directory_iterator(); !error && it != end;
         it.increment(error)) {
        std::error_code kind;
        if (it->is_directory(kind) && it->path().filename() == kOldDiaryOutputFolder) {
            it.disable_recursion_pending();
        } else if (it->is_regular_file(kind) &&
                   AsciiLowerCase(it->path().extension().string()) == kDaybookPageExtension) {
            pages.push_back(it->path());
        }
    }
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(pages.begin(), pages.end());
    return pages;
}

TOldDiaryConversionOutcome TOldDiaryConversion::Run()
{
    TOldDiaryConversionOutcome outcome;
    std::string converter;
    for (const char* name : kConverterNames) {
        // The first name that is found wins, and the later ones are not looked up.
        if (converter.empty())
            converter = commands_.FindProgram(name);
    }
    outcome.converterFound = !converter.empty();
    if (!outcome.converterFound)
        return outcome;
    // A converter run has a single output folder, so pages are grouped by the folder their
    // documents belong beside.
    std::map<std::filesystem::path, std::vector<std::filesystem::path>> byFolder;
    for (const std::filesystem::path& page : PageFiles())
        byFolder[page.parent_path()].push_back(page);
    for (const auto& [folder, pages] : byFolder)
        ConvertFolder(converter, folder, pages, outcome);
    return outcome;
}

void TOldDiaryConversion::ConvertFolder(const std::string& converter, const std::filesystem::path& folder,
                                        const std::vector<std::filesystem::path>& pages,
                                        TOldDiaryConversionOutcome& outcome)
{
    // The deciphered pages live only as long as the conversion, in a folder of this user alone.
    const QTemporaryDir scratch;
    if (!scratch.isValid()) {
        outcome.failures.push_back(FailureLine(folder, scratch.errorString().toStdString()));
        return;
    }
    const std::filesystem::path scratchFolder(scratch.path().toStdString());
    const std::filesystem::path outputFolder = folder / kOldDiaryOutputFolder;
    CommandRun run{converter,
                   {// A profile of its own, so that a LibreOffice the user has open does not take the job.
                    "-env:UserInstallation=" +
                        QUrl::fromLocalFile(QString::fromStdString((scratchFolder / "profile").string()))
                            .toString()
                            .toStdString(),
                    "--headless", "--infilter=HTML (StarWriter)", "--convert-to", "doc:MS Word 97",
                    "--outdir", outputFolder.string()},
                   {},
                   kConverterStartTime};
    std::vector<std::filesystem::path> expected;
    for (const std::filesystem::path& page : pages) {
        try {
            // A page without content is exported as an empty one. When loading or exporting
            // throws, the page joins neither the arguments nor the expected documents and adds no
            // time.
            const std::optional<std::string> html = LoadEncryptedFile(page, store_.PageKey());
            const std::filesystem::path copy = scratchFolder / page.filename();
            ExportHtmlFile(copy, html.value_or(""));
            run.arguments.push_back(copy.string());
            run.timeLimit += kConverterTimePerPage;
            // The converter keeps the base name of its input, so 20240501.html is expected as
            // 20240501.doc in the output folder.
            expected.push_back(outputFolder / page.filename().replace_extension(kWordExtension));
        } catch (const EDiaryWrongKey&) {
            outcome.failures.push_back(FailureLine(page, kPageUnderAnotherKey));
        } catch (const ElkError& error) {
            outcome.failures.push_back(FailureLine(page, error.what()));
        }
    }
    // Without a single usable copy, neither the output folder is created nor the converter
    // started.
    if (expected.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(outputFolder, error);
    const CommandOutcome ran = commands_.Run(run);
    for (const std::filesystem::path& document : expected) {
        // An unfinished run or a nonzero exit code marks every expected document of the folder as
        // failed, even one that was written. After a good run each document still has to exist.
        if (ran.finished && ran.exitCode == 0 && std::filesystem::is_regular_file(document, error))
            outcome.converted.push_back(document);
        else
            outcome.failures.push_back(FailureLine(document, kConversionFailed));
    }
}

} // namespace almanest
