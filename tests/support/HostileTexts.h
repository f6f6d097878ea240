// Captions and titles that once cut a line, added an attribute or turned into markup on their way through
// the program's line formats and windows: every one must show exactly as typed and come back unchanged.
#pragma once

#include <array>
#include <string_view>

namespace almanest::test {

struct HostileText {
    const char* name; // a test name
    std::string_view text;
};

inline constexpr std::array<HostileText, 14> kHostileTexts = {{
    {"Comma", "Call Bob, Alice"},
    {"AddsStartYear", ",StartYear=9999"},
    {"AddsUrl", ",Url=ID=7"},
    {"Equals", "a=b=c"},
    {"Bold", "<b>粗体</b>"},
    {"Picture", "<img src=\"/tmp/x.png\">"},
    {"Ampersand", "Tom & Jerry &amp;"},
    {"CrLf", "第一行\r\n第二行"},
    {"Lf", "上\n下"},
    {"LooksEscaped", "100% %2C %3D %25"},
    {"Separators", "a;b\x01"
                   "c|d"},
    {"GbkOnly", "镕堃喆"},
    {"NotInGbk", "한글 😀 𠀀"},
    {"Euro", "价格€5"},
}};

} // namespace almanest::test
