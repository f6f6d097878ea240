// A user's diary, at most one page a day, in the folder "Daybook" of the user's folder: the index of days
// with a page, the titles, the enciphered pages and the full-text search over them. The diary page of the
// main window and the calendar work through it; it touches no widget.
#pragma once

#include "foundation/crypto/CipherPassPhrases.h"
#include "store/diary/DiaryIndex.h"
#include "store/diary/DiaryTitles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace almanest {

class TDiaryStore {
public:
    // The diary of a user's folder; pages are enciphered under `pageKey` (the diary key setting).
    explicit TDiaryStore(const std::filesystem::path& userFolder,
                         std::string pageKey = CipherPassPhrases().DiaryPage);

    const std::filesystem::path& Folder() const { return folder_; }
    // The diary key the pages are enciphered under.
    const std::string& PageKey() const { return pageKey_; }
    // The folder handed to the page editor for its pictures.
    std::filesystem::path ImageFolder() const;
    // Creates the diary folder and its picture folder when missing; raises EDiaryError when it cannot.
    void EnsureFolders() const;
    // Copies a picture into the picture folder and gives the copy: under the file's own name, or with "-1",
    // "-2", ... before the extension when a different file has it; the same picture is not copied twice.
    // Raises EDiaryError when the file cannot be read or copied.
    std::filesystem::path CopyPicture(const std::filesystem::path& source) const;

    // Lists a day in the index. Raises EDiaryError for a day that does not exist or an index that cannot be
    // written.
    void AddDay(int year, int month, int day);
    // Unlists a day and forgets its title; the page file is kept (DeletePage removes it).
    void RemoveDay(int year, int month, int day);
    // Rewrites the index in sorted order; run before the whole diary tree is rebuilt.
    void SortIndex() { index_.Sort(); }
    const TDiaryIndex& Index() const { return index_; }

    void WriteTitle(std::string_view name, std::string_view title) { titles_.Write(name, title); }
    std::string ReadTitle(std::string_view name) const { return titles_.Read(name); }

    // The page of a day as UTF-8 HTML; nothing when the day has no page file. Raises EDiaryError for a key
    // that is no day key and for a page that cannot be read or deciphered, naming the day; EDiaryWrongKey
    // when the page was written under another diary key.
    std::optional<std::string> LoadPage(std::string_view dayKey) const;
    // Enciphers and stores the page of a day; the former page stays when it cannot be written, and when it
    // does not decipher under the diary key (EDiaryError both).
    void SavePage(std::string_view dayKey, std::string_view html);
    // Deletes the page file of a day; true when there was one. Raises EDiaryError when it cannot.
    bool DeletePage(std::string_view dayKey);

    // The days listed in the index whose page text contains `text`, ASCII letters compared without regard
    // to case, as lines "YYYYMMDD;" joined by CR LF in index order. An empty text finds nothing. Raises
    // EDiaryError at the first page that cannot be read.
    std::string SearchAllDaybooks(std::string_view text) const;

private:
    std::filesystem::path folder_;
    std::string pageKey_;
    TDiaryIndex index_;
    TDiaryTitles titles_;
};

} // namespace almanest
