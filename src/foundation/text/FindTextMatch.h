// The text test of the main window's Find dialog: whether a list item's caption matches the find text.
#pragma once

#include <string_view>

namespace almanest {

struct FindOptions {
    bool matchCase = false; // without it, the ASCII letters compare without regard to case
    bool wholeWord = false; // with it, the whole caption must equal the find text
};

// Whether the item text matches: equal to the find text with the whole-word option, else containing it
// (an empty find text is contained in no text).
bool FindTextMatch(std::string_view findText, std::string_view itemText, FindOptions options);

} // namespace almanest
