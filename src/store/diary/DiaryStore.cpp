// A user's diary: index, titles, enciphered pages and the search over them.
#include "store/diary/DiaryStore.h"

#include "foundation/text/HtmlText.h"
#include "foundation/text/StringRoutines.h"
#include "store/diary/DiaryError.h"
#include "store/diary/DiaryFolder.h"
#include "store/diary/DiaryPageFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace almanest {
namespace {

// Works one user's diary over three separate stores: the index of days, the titles and the page
// files. Each call turns the day key into a path in the diary folder and reads or writes the file
// there, so no page text is held between calls. Listing a day, titling it and saving its page are
// independent steps that do not trigger one another. The search walks the index and loads pages
// through LoadPage, so a page file whose day is not listed is not found.
constexpr char kSearchHitEnd[] = ";";
constexpr char kSearchHitSeparator[] = "\r\n";
constexpr int kMaxPictureNameTries = 1000;

// Nothing means that the file could not be opened or that reading broke off; an empty file gives
// an empty string, so the two stay distinct.
std::optional<std::string> FileBytes(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return stream.bad() ? std::nullopt : std::optional<std::string>(std::move(bytes));
}

} // namespace

// Members are initialised in the order the class declares them, so folder_ must stay declared
// before index_ and titles_, which are built from it.
TDiaryStore::TDiaryStore(const std::filesystem::path& userFolder, std::string pageKey)
    : folder_(DaybookFolder(userFolder)), pageKey_(std::move(pageKey)), index_(folder_), titles_(folder_)
{
}

std::filesystem::path TDiaryStore::ImageFolder() const
{
    return folder_ / kDaybookImageFolderName;
}

void TDiaryStore::EnsureFolders() const
{
    std::error_code error;
    std::filesystem::create_directories(ImageFolder(), error);
    if (error) {
        throw EDiaryError(SDiaryWriteFailed + ImageFolder().string());
    }
}

std::filesystem::path TDiaryStore::CopyPicture(const std::filesystem::path& source) const
{
    std::error_code error;
    // The source is read whole before any folder is made, so an unreadable picture leaves the disk
    // as it was.
    const std::optional<std::string> bytes =
        std::filesystem::is_regular_file(source, error) ? FileBytes(source) : std::nullopt;
    if (!bytes) {
        throw EDiaryError(SDiaryPictureUnreadable + source.string());
    }
    EnsureFolders();
    const std::filesystem::path stem = source.stem();
    const std::filesystem::path extension = source.extension();
    // For cat.png the names tried are cat.png, cat-1.png and so on up to cat-999.png; after that
    // the copy fails.
    for (int i = 0; i < kMaxPictureNameTries; ++i) {
        std::filesystem::path name = stem;
        name += (i == 0 ? std::string() : "-" + std::to_string(i));
        name += extension;
        const std::filesystem::path target = ImageFolder() / name;
        if (!std::filesystem::exists(target, error)) {
            std::ofstream stream(target, std::ios::binary);
            if (!(stream << *bytes) || !stream.flush()) {
                throw EDiaryError(SDiaryWriteFailed + target.string());
            }
            return target;
        }
        // A target that cannot be read gives nothing, which never equals the bytes in hand, so it
        // counts as a different picture.
        if (FileBytes(target) == bytes) {
            return target;
        }
    }
    throw EDiaryError(SDiaryWriteFailed + (ImageFolder() / source.filename()).string());
}

void TDiaryStore::AddDay(int year, int month, int day)
{
    index_.AddDay(year, month, day);
}

void TDiaryStore::RemoveDay(int year, int month, int day)
{
    // The index goes first: when it raises, the title is still there.
    index_.RemoveDay(year, month, day);
    titles_.Erase(DiaryDayKey(year, month, day));
}

std::optional<std::string> TDiaryStore::LoadPage(std::string_view dayKey) const
{
    const std::filesystem::path file = DiaryPagePath(folder_, dayKey);
    try {
        return LoadEncryptedFile(file, pageKey_);
    } catch (const EDiaryWrongKey& error) {
        throw EDiaryWrongKey(error.what() + std::string(dayKey));
    } catch (const ElkError& error) {
        throw EDiaryError(SDiaryPageUnreadable + std::string(dayKey) + " (" + error.what() + ")");
    }
}

void TDiaryStore::SavePage(std::string_view dayKey, std::string_view html)
{
    const std::filesystem::path file = DiaryPagePath(folder_, dayKey);
    // A page that does not decipher (another key, a damaged file) is never written over.
    try {
        // Only the exception matters and the page is dropped. A missing file raises none, so the
        // first page of a day passes.
        LoadEncryptedFile(file, pageKey_);
    } catch (const ElkError&) {
        throw EDiaryError(SDiaryPageNotOverwritten + std::string(dayKey));
    }
    try {
        SaveEncryptedFile(file, html, pageKey_);
    } catch (const ElkError& error) {
        throw EDiaryError(error.what());
    }
}

bool TDiaryStore::DeletePage(std::string_view dayKey)
{
    const std::filesystem::path file = DiaryPagePath(folder_, dayKey);
    std::error_code error;
    // A missing file is no error: remove gives false and leaves the error code clear.
    const bool removed = std::filesystem::remove(file, error);
    if (error) {
        throw EDiaryError(SDiaryWriteFailed + file.string());
    }
    return removed;
}

std::string TDiaryStore::SearchAllDaybooks(std::string_view text) const
{
    const std::string wanted = AsciiLowerCase(text);
    std::string hits;
    if (wanted.empty()) {
        return hits;
    }
    for (const std::string& dayKey : index_.ListedDays()) {
        const std::optional<std::string> page = LoadPage(dayKey);
        if (page && AsciiLowerCase(HtmlBodyText(*page)).find(wanted) != std::string::npos) {
            // The separator goes before each hit but the first, so two hits give "20240105;", CR
            // LF, "20240203;" with no line end after the last.
            hits += (hits.empty() ? "" : kSearchHitSeparator) + dayKey + kSearchHitEnd;
        }
    }
    return hits;
}

} // namespace almanest
