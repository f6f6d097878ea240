// Splitting a text into its lines, as the program's page and table readers see them.
#pragma once

#include <string_view>
#include <vector>

namespace almanest {

// The lines of the text, split at every LF with a CR before it dropped. A text ending with a line break
// gives no empty last line; an empty text gives no lines.
std::vector<std::string_view> TextLines(std::string_view text);

} // namespace almanest
