// The plain text of HTML: what a reader of the page sees, without markup.
#pragma once

#include <string>
#include <string_view>

namespace almanest {

// The text of the body of an HTML page or fragment (UTF-8): tags, comments, scripts and style sheets
// removed, character references decoded (the five XML names, "&nbsp;" as a blank, decimal and hexadecimal
// numbers), runs of blanks and line breaks of the source folded to one blank, and a line break for "<br>"
// and the block elements. Only what lies inside <body> counts when the page has one.
std::string HtmlBodyText(std::string_view html);

} // namespace almanest
