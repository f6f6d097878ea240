// Writes a QTextDocument as the rich-text (RTF) note of a reminder.
#include "ui/richtext/RtfWriter.h"

#include "foundation/text/TextEncoding.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <optional>
#include <unordered_map>
#include <vector>

namespace almanest {

namespace {

// Turns a text document into one RTF string, paragraph by paragraph and run by run. The body is
// built first, because each run's format registers its fonts and colours and gets back their table
// indexes; the header with those tables is written last and put in front. A run's format words
// appear only where they differ from the previous run's, and that memory carries over paragraph
// ends. A builder therefore serves a single build, and each call of the entry function makes its
// own.
struct RunFormat {
    int font = 0;
    int halfPoints = 0;
    int color = 0;
    int highlight = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const RunFormat&) const = default;
};

class RtfBuilder {
public:
    explicit RtfBuilder(const QTextDocument& document) : document_(document) {}

    std::string Build()
    {
        // Must be complete before Header() runs: the font and colour tables are filled only while
        // fragments are appended.
        std::string body;
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            // "\pard" resets paragraph properties only, so the alignment is stated anew for each
            // paragraph while character formatting stays in force.
            body += "\\pard";
            body += AlignmentWord(block.blockFormat().alignment());
            // The space ends the last control word; otherwise paragraph text could be read as part
            // of it.
            body += ' ';
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.isValid()) {
                    AppendFragment(fragment, body);
                }
            }
            body += "\\par\n";
        }
        return Header() + body + "}";
    }

private:
    std::string Header()
    {
        std::string header = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl";
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            header += fmt::format("{{\\f{}\\fnil\\fcharset134 ", i);
            AppendText(fonts_[i], header);
            header += ";}";
        }
        header += "}\n";
        if (!colors_.empty()) {
            header += "{\\colortbl ;";
            for (const QColor& color : colors_) {
                header += fmt::format("\\red{}\\green{}\\blue{};", color.red(), color.green(), color.blue());
            }
            header += "}\n";
        }
        header += "\\viewkind4\\uc1";
        return header;
    }

    static const char* AlignmentWord(Qt::Alignment alignment)
    {
        if (alignment & Qt::AlignHCenter) {
            return "\\qc";
        }
        if (alignment & Qt::AlignRight) {
            return "\\qr";
        }
        if (alignment & Qt::AlignJustify) {
            return "\\qj";
        }
        // Left alignment needs no word, since the preceding "\pard" already restores it.
        return "";
    }

    void AppendFragment(const QTextFragment& fragment, std::string& out)
    {
        const RunFormat format = ToRunFormat(fragment.charFormat());
        if (!lastFormat_ || *lastFormat_ != format) {
            out += fmt::format("\\f{}\\fs{}{}{}{}{}\\cf{}\\highlight{} ", format.font, format.halfPoints,
                               format.bold ? "\\b" : "\\b0", format.italic ? "\\i" : "\\i0",
                               format.underline ? "\\ul" : "\\ulnone",
                               format.strike ? "\\strike" : "\\strike0", format.color, format.highlight);
            lastFormat_ = format;
        }
        AppendText(fragment.text(), out);
    }

    RunFormat ToRunFormat(const QTextCharFormat& format)
    {
        RunFormat run;
        const QStringList families = format.fontFamilies().toStringList();
        run.font = FontIndex(families.isEmpty() ? document_.defaultFont().family() : families.first());
        const double points =
            format.fontPointSize() > 0 ? format.fontPointSize() : document_.defaultFont().pointSizeF();
        // RTF sizes count half points: 10.5 pt becomes 21. A default font sized in pixels reports
        // -1 points, so 9 pt is used and gives 18.
        run.halfPoints = static_cast<int>(std::lround((points > 0 ? points : 9.0) * 2));
        run.bold = format.fontWeight() >= QFont::DemiBold;
        run.italic = format.fontItalic();
        run.underline = format.fontUnderline();
        run.strike = format.fontStrikeOut();
        // Without a brush the index stays 0, so the run keeps the automatic colour instead of
        // adding a table entry.
        if (format.foreground().style() != Qt::NoBrush) {
            run.color = ColorIndex(format.foreground().color());
        }
        if (format.background().style() != Qt::NoBrush) {
            run.highlight = ColorIndex(format.background().color());
        }
        return run;
    }

    // The position in the list is the number used in "\fN", so entries may only be appended, never
    // reordered. The first font used gets 0, which "\deff0" names as the default.
    int FontIndex(const QString& family)
    {
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            if (fonts_[i] == family) {
                return static_cast<int>(i);
            }
        }
        fonts_.push_back(family);
        return static_cast<int>(fonts_.size() - 1);
    }

    // Colour table indexes start at 1; 0 is the automatic colour.
    int ColorIndex(const QColor& color)
    {
        const QColor opaque = color.toRgb();
        for (std::size_t i = 0; i < colors_.size(); ++i) {
            // rgb() leaves out alpha, so colours differing only in transparency share an entry;
            // the table stores just red, green and blue.
            if (colors_[i].rgb() == opaque.rgb()) {
                return static_cast<int>(i + 1);
            }
        }
        colors_.push_back(opaque);
        return static_cast<int>(colors_.size());
    }

    void AppendText(const QString& text, std::string& out)
    {
        // UCS-4 joins surrogate pairs, so a character outside the BMP reaches AppendChar whole.
        for (const char32_t c : text.toUcs4()) {
            AppendChar(c, out);
        }
    }

    void AppendChar(char32_t c, std::string& out)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            out += '\\';
            out += static_cast<char>(c);
            return;
        case '\t':
            out += "\\tab ";
            return;
        case 0x000B:
        case QChar::LineSeparator:
            out += "\\line ";
            return;
        case 0x00A0:
            out += "\\~";
            return;
        default:
            break;
        }
        // Remaining control characters and the placeholder of embedded objects are dropped.
        if (c < 0x20 || c == 0x7F || c == QChar::ObjectReplacementCharacter) {
            return;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            return;
        }
        const std::string& gbk = GbkBytes(c);
        // For example, U+4E2D has the GBK bytes D6 D0 and is written as "\'d6\'d0".
        if (gbk.size() == 2) {
            for (const char byte : gbk) {
                out += fmt::format("\\'{:02x}", static_cast<unsigned char>(byte));
            }
            return;
        }
        // Not in GBK: the UTF-16 units as signed "\uN", each followed by "?" for readers without Unicode.
        for (const QChar unit : QString::fromUcs4(&c, 1)) {
            out += fmt::format("\\u{}?", static_cast<int16_t>(unit.unicode()));
        }
    }

    // The GB18030 bytes of one character: two bytes exactly when GBK has the character.
    const std::string& GbkBytes(char32_t c)
    {
        auto found = gbkCache_.find(c);
        if (found == gbkCache_.end()) {
            const std::string utf8 = QString::fromUcs4(&c, 1).toStdString();
            found = gbkCache_.emplace(c, Utf8ToGb18030(utf8)).first;
        }
        return found->second;
    }

    const QTextDocument& document_;
    std::vector<QString> fonts_;
    std::vector<QColor> colors_;
    // Empty until the first run, which therefore always writes its full format.
    std::optional<RunFormat> lastFormat_;
    std::unordered_map<char32_t, std::string> gbkCache_;
};

} // namespace

std::string WriteRtf(const QTextDocument& document)
{
    return RtfBuilder(document).Build();
}

} // namespace almanest
