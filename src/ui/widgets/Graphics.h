// Colours read from and written to texts (class-library colour names, "$00BBGGRR", "#RRGGBB", "0xBBGGRR"),
// colour values as the settings store them, and the line height of a font.
#pragma once

#include <QColor>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class QFont;

namespace almanest {

// A colour text whose number after "$", "#" or "0x" is not hexadecimal.
class ColorConversionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The colour of a text:
// - a colour name such as "clRed" or "clBtnFace" (letter case ignored; system colours follow the
//   application's palette), "clNone" gives the invalid colour, "clDefault" the default;
// - a text holding "$": the whole text is a hexadecimal number ("$000080FF"), the colour value $00BBGGRR;
// - "#" and six hexadecimal digits: red, green, blue;
// - "0x" and six hexadecimal digits: the colour value $00BBGGRR as written;
// - anything else: `defaultColor`.
// Throws ColorConversionError when the digits after "$", "#" or "0x" are not a hexadecimal number.
QColor StringToColorEx(std::string_view text, const QColor& defaultColor);

// As StringToColorEx, but a text it would reject gives `defaultColor` too. Windows that read colours from
// skin or settings files use this form, so one bad value never stops them.
QColor StringToColorDef(std::string_view text, const QColor& defaultColor) noexcept;

// The text of a colour: its class-library name when it has one ("clRed"), "clNone" for the invalid colour,
// else "$" and eight hexadecimal digits (00, blue, green, red), as the settings files store colours.
std::string ColorToString(const QColor& color);

// A colour value as the settings store it as a number ($00BBGGRR; system colours $FF0000nn) and back.
QColor ColorFromValue(std::uint32_t value, const QColor& defaultColor);
std::uint32_t ColorToValue(const QColor& color);

// The height of a line of the font on the screen: the character cell height plus one pixel.
int FontLineHeight(const QFont& font);

} // namespace almanest
