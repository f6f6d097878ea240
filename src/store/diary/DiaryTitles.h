// The titles of the diary pages, "bookTitle.ini": the section "Title" with one key per day key.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace almanest {

// The title a page is given when its title is left empty: the day key + this text.
inline constexpr char kDefaultDiaryTitleSuffix[] = "日记";

class TDiaryTitles {
public:
    explicit TDiaryTitles(std::filesystem::path daybookFolder);

    // Stores the title of the day named by the first eight characters of `name` (a day key or a page file
    // name); an empty title is stored as the day key + "日记". Raises EDiaryError when the name starts with
    // no day key, or the title holds a line break or cannot be written.
    void Write(std::string_view name, std::string_view title);
    // The stored title of the day named by the first eight characters of `name`; empty when there is none.
    std::string Read(std::string_view name) const;
    // Forgets the title of a day.
    void Erase(std::string_view dayKey);

    std::filesystem::path File() const;

private:
    std::filesystem::path folder_;
};

} // namespace almanest
