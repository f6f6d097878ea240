// The twelve months of a monthly reminder as the text mask the record keeps: character i (1 = January) is
// "1" when the month is included.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace almanest {

class MonthMask {
public:
    static constexpr int kMonths = 12;

    // Reads the first twelve characters; a month beyond the end of a shorter mask counts as included, as in a
    // new reminder's mask.
    static MonthMask FromText(std::string_view mask);

    bool IsIncluded(int month) const { return months_.at(month - 1); }
    void SetIncluded(int month, bool included) { months_.at(month - 1) = included; }
    void SelectAll();
    void Invert();

    // The caller's mask with its first twelve characters written from the months; characters after the
    // twelfth stay as they are.
    std::string WriteInto(std::string_view mask) const;

private:
    std::array<bool, kMonths> months_{};
};

} // namespace almanest
