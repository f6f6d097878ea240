// The text test of the main window's Find dialog.
#include "foundation/text/FindTextMatch.h"

#include "foundation/text/StringRoutines.h"

namespace almanest {

bool FindTextMatch(std::string_view findText, std::string_view itemText, FindOptions options)
{
    if (options.wholeWord) {
        return findText.size() == itemText.size() &&
               (options.matchCase ? findText == itemText : DbcsPosNoCase(itemText, findText, 1) == 1);
    }
    return (options.matchCase ? DbcsPos(itemText, findText, 1) : DbcsPosNoCase(itemText, findText, 1)) > 0;
}

} // namespace almanest
