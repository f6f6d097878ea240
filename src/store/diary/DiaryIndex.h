// The index of the days that have a diary page, "book.ini": one section per year (YYYY), in it one key per
// month (MM) whose value lists the days (DD) in ascending order, separated by ",".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace almanest {

class TDiaryIndex {
public:
    explicit TDiaryIndex(std::filesystem::path daybookFolder);

    // Lists the day in its month, in its place; nothing changes when it is listed already.
    void AddDay(int year, int month, int day);
    // Unlists the day; a month without days loses its key and a year without months its section.
    void RemoveDay(int year, int month, int day);
    // Rewrites the index with the years and in each year the months in text order, through the scratch file
    // "tempbook.ini", which then replaces the index in one step. Nothing happens without an index.
    void Sort();
    // The day keys listed, in file order; entries that give no day key are left out.
    std::vector<std::string> ListedDays() const;

    std::filesystem::path File() const;

private:
    std::filesystem::path folder_;
};

} // namespace almanest
