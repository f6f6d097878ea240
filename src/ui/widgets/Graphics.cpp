// Colours read from and written to texts, colour values, and the line height of a font.
#include "ui/widgets/Graphics.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <optional>

namespace almanest {

namespace {

// Converts colours between text, a 32-bit number with red in the lowest byte, and QColor.
// StringToColorEx picks the notation; names and "$" numbers then go through ColorFromValue, which
// resolves the special values and the system colours, while "#" and "0x" texts become plain
// colours directly. ColorToValue and ColorToString lead back, but a system colour has by then
// become an ordinary one, so its name is not recovered. Malformed digits raise
// ColorConversionError, which StringToColorDef turns into the default colour.
constexpr std::uint32_t kSystemColorFlag = 0xFF000000;
// This value and kColorDefault lie above 0xFFFFFF and lack the 0xFF top byte, so they can equal
// neither a plain colour nor a system colour.
constexpr std::uint32_t kColorNone = 0x1FFFFFFF;
constexpr std::uint32_t kColorDefault = 0x20000000;

struct NamedColor {
    std::string_view name;
    std::uint32_t value; // $00BBGGRR, or $FF0000nn for system colour nn
};

// The class library's colour names. The plain colours come first so that ColorToString finds them.
constexpr std::array kNamedColors = {
    NamedColor{"clBlack", 0x000000},
    NamedColor{"clMaroon", 0x000080},
    NamedColor{"clGreen", 0x008000},
    NamedColor{"clOlive", 0x008080},
    NamedColor{"clNavy", 0x800000},
    NamedColor{"clPurple", 0x800080},
    NamedColor{"clTeal", 0x808000},
    NamedColor{"clGray", 0x808080},
    NamedColor{"clSilver", 0xC0C0C0},
    NamedColor{"clRed", 0x0000FF},
    NamedColor{"clLime", 0x00FF00},
    NamedColor{"clYellow", 0x00FFFF},
    NamedColor{"clBlue", 0xFF0000},
    NamedColor{"clFuchsia", 0xFF00FF},
    NamedColor{"clAqua", 0xFFFF00},
    NamedColor{"clWhite", 0xFFFFFF},
    NamedColor{"clMoneyGreen", 0xC0DCC0},
    NamedColor{"clSkyBlue", 0xF0CAA6},
    NamedColor{"clCream", 0xF0FBFF},
    NamedColor{"clMedGray", 0xA4A0A0},
    NamedColor{"clScrollBar", 0xFF000000},
    NamedColor{"clBackground", 0xFF000001},
    NamedColor{"clActiveCaption", 0xFF000002},
    NamedColor{"clInactiveCaption", 0xFF000003},
    NamedColor{"clMenu", 0xFF000004},
    NamedColor{"clWindow", 0xFF000005},
    NamedColor{"clWindowFrame", 0xFF000006},
    NamedColor{"clMenuText", 0xFF000007},
    NamedColor{"clWindowText", 0xFF000008},
    NamedColor{"clCaptionText", 0xFF000009},
    NamedColor{"clActiveBorder", 0xFF00000A},
    NamedColor{"clInactiveBorder", 0xFF00000B},
    NamedColor{"clAppWorkSpace", 0xFF00000C},
    NamedColor{"clHighlight", 0xFF00000D},
    NamedColor{"clHighlightText", 0xFF00000E},
    NamedColor{"clBtnFace", 0xFF00000F},
    NamedColor{"clBtnShadow", 0xFF000010},
    NamedColor{"clGrayText", 0xFF000011},
    NamedColor{"clBtnText", 0xFF000012},
    NamedColor{"clInactiveCaptionText", 0xFF000013},
    NamedColor{"clBtnHighlight", 0xFF000014},
    NamedColor{"cl3DDkShadow", 0xFF000015},
    NamedColor{"cl3DLight", 0xFF000016},
    NamedColor{"clInfoText", 0xFF000017},
    NamedColor{"clInfoBk", 0xFF000018},
    NamedColor{"clHotLight", 0xFF00001A},
    NamedColor{"clGradientActiveCaption", 0xFF00001B},
    NamedColor{"clGradientInactiveCaption", 0xFF00001C},
    NamedColor{"clMenuHighlight", 0xFF00001D},
    NamedColor{"clMenuBar", 0xFF00001E},
    NamedColor{"clNone", kColorNone},
    NamedColor{"clDefault", kColorDefault},
};

struct SystemColor {
    std::optional<QPalette::ColorRole> role; // the palette's colour, when an application is running
    QRgb fallback;                           // the classic desktop colour otherwise
};

// The position in the table is the system colour number, so entries must not be moved or removed.
// Number 25 (0x19) has no name in kNamedColors but needs its entry to keep 26, clHotLight, in
// place. The fallbacks are written red first, unlike the values in kNamedColors: 0x0066CC has red
// 0x00 and blue 0xCC.
SystemColor SystemColorOf(std::uint32_t index)
{
    using R = QPalette::ColorRole;
    static const std::array<SystemColor, 31> colors = {{
        {std::nullopt, 0xC8C8C8},   {std::nullopt, 0x000000},  {std::nullopt, 0x99B4D1},
        {std::nullopt, 0xBFCDDB},   {R::Window, 0xF0F0F0},     {R::Base, 0xFFFFFF},
        {std::nullopt, 0x646464},   {R::WindowText, 0x000000}, {R::Text, 0x000000},
        {std::nullopt, 0x000000},   {std::nullopt, 0xB4B4B4},  {std::nullopt, 0xF4F7FC},
        {std::nullopt, 0xABABAB},   {R::Highlight, 0x3399FF},  {R::HighlightedText, 0xFFFFFF},
        {R::Button, 0xF0F0F0},      {R::Dark, 0xA0A0A0},       {R::PlaceholderText, 0x6D6D6D},
        {R::ButtonText, 0x000000},  {std::nullopt, 0x434E54},  {R::Light, 0xFFFFFF},
        {R::Shadow, 0x696969},      {R::Midlight, 0xE3E3E3},   {R::ToolTipText, 0x000000},
        {R::ToolTipBase, 0xFFFFE1}, {std::nullopt, 0x000000},  {R::Link, 0x0066CC},
        {std::nullopt, 0xB9D1EA},   {std::nullopt, 0xD7E4F2},  {R::Highlight, 0x3399FF},
        {R::Window, 0xF0F0F0},
    }};
    // Numbers from 31 up have no entry and come out black.
    return index < colors.size() ? colors[index] : SystemColor{std::nullopt, 0x000000};
}

bool SameTextAscii(std::string_view a, std::string_view b)
{
    // Both lengths are passed because a string_view need not end in a null character; "CLRED"
    // equals "clRed", while "clRe" does not.
    return qstrnicmp(a.data(), static_cast<qsizetype>(a.size()), b.data(),
                     static_cast<qsizetype>(b.size())) == 0;
}

std::optional<std::uint32_t> NamedColorValue(std::string_view name)
{
    for (const NamedColor& color : kNamedColors) {
        if (SameTextAscii(color.name, name)) {
            return color.value;
        }
    }
    return std::nullopt;
}

std::uint32_t ParseHex(std::string_view digits, std::string_view text)
{
    // Eight hex digits fill 32 bits exactly, so the loop below cannot overflow. `text` is the
    // caller's full input and serves the error message.
    if (digits.empty() || digits.size() > 8) {
        throw ColorConversionError(fmt::format("'{}' is not a valid colour value", text));
    }
    std::uint32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            throw ColorConversionError(fmt::format("'{}' is not a valid colour value", text));
        }
        // For "FF" the value goes from 15 to 15 * 16 + 15 = 255.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// An integer in the class library's "$" notation: leading blanks, an optional sign, "$", hex digits.
std::uint32_t ParseDollarNumber(std::string_view text)
{
    // For a text of blanks alone the search finds nothing; the clamp to the size then leaves an
    // empty rest, which the '$' check rejects, where substr would otherwise throw
    // std::out_of_range.
    std::string_view rest = text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty() || rest.front() != '$') {
        throw ColorConversionError(fmt::format("'{}' is not a valid colour value", text));
    }
    const std::uint32_t value = ParseHex(rest.substr(1), text);
    // Unsigned subtraction wraps modulo 2^32, which lets a negative number name a system colour:
    // "-$FFFFF1" becomes 0xFF00000F, clBtnFace.
    return negative ? 0u - value : value;
}

// The top byte is ignored: 0x0080FF gives red 255, green 128, blue 0.
QColor FromBgr(std::uint32_t value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

} // namespace

QColor ColorFromValue(std::uint32_t value, const QColor& defaultColor)
{
    // The two special values are tested before the plain conversion, which would turn kColorNone
    // into white and kColorDefault into black.
    if (value == kColorNone) {
        return {};
    }
    if (value == kColorDefault) {
        return defaultColor;
    }
    if ((value & 0xFF000000) == kSystemColorFlag) {
        const SystemColor system = SystemColorOf(value & 0xFF);
        // The palette is asked at each call, so a later palette change affects new conversions but
        // not QColor values already handed out. Without an application object, or for a colour
        // without a role, the fallback is used.
        if (system.role && qGuiApp != nullptr) {
            return QGuiApplication::palette().color(*system.role);
        }
        return QColor::fromRgb(system.fallback);
    }
    return FromBgr(value);
}

// An invalid colour maps to kColorNone, which ColorFromValue turns back into an invalid one. Alpha
// is not carried: QColor(255, 210, 83) becomes 0x0053D2FF.
std::uint32_t ColorToValue(const QColor& color)
{
    if (!color.isValid()) {
        return kColorNone;
    }
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | static_cast<std::uint32_t>(rgb.green()) << 8 |
           static_cast<std::uint32_t>(rgb.blue()) << 16;
}

QColor StringToColorEx(std::string_view text, const QColor& defaultColor)
{
    if (const auto named = NamedColorValue(text)) {
        return ColorFromValue(*named, defaultColor);
    }
    // A '$' anywhere commits the text to this notation, so "a$1" throws instead of yielding the
    // default.
    if (text.find('$') != std::string_view::npos) {
        return ColorFromValue(ParseDollarNumber(text), defaultColor);
    }
    // Here red comes first, while the "0x" form below has blue first: "#FF0000" is red, "0xFF0000"
    // is blue. Both need exactly six digits; another length falls through to the default colour.
    if (text.size() == 7 && text.front() == '#') {
        const std::uint32_t rgb = ParseHex(text.substr(1), text);
        return QColor::fromRgb(static_cast<QRgb>(rgb));
    }
    if (text.size() == 8 && text.starts_with("0x")) {
        return FromBgr(ParseHex(text.substr(2), text));
    }
    return defaultColor;
}

QColor StringToColorDef(std::string_view text, const QColor& defaultColor) noexcept
{
    try {
        return StringToColorEx(text, defaultColor);
    } catch (const ColorConversionError&) {
        return defaultColor;
    }
}

std::string ColorToString(const QColor& color)
{
    // The value is at most 0xFFFFFF or else kColorNone, so the system names and clDefault cannot
    // match. An unnamed colour is written like "$0053D2FF", which StringToColorEx reads back.
    const std::uint32_t value = ColorToValue(color);
    for (const NamedColor& named : kNamedColors) {
        if (named.value == value) {
            return std::string(named.name);
        }
    }
    return fmt::format("${:08X}", value);
}

int FontLineHeight(const QFont& font)
{
    // One pixel more than the font's ascent and descent together: a height of 15 gives 16.
    return QFontMetrics(font).height() + 1;
}

} // namespace almanest
