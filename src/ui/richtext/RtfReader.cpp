// Reads the rich-text (RTF) notes of reminders into a QTextDocument.
#include "ui/richtext/RtfReader.h"

#include "foundation/text/TextEncoding.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace almanest {

namespace {

// Groups deeper than this share the state of the deepest one; real notes nest a handful of levels.
constexpr std::size_t kMaxGroupDepth = 64;
constexpr std::size_t kMaxControlWordLength = 32;
// Ten digits are enough to pass the range of int, and a long long holds them without overflow.
constexpr int kMaxParameterDigits = 10;

// Where decoded text goes: into the document, into the name of the current font entry, or nowhere.
// In the colour table only the control words and the semicolons count.
enum class Destination { Text, FontTable, ColorTable, Skip };

struct CharState {
    int font = -1;      // -1: the document's default font ("\deff")
    int halfPoints = 0; // 0: the document's default size
    int color = 0;      // 0: the automatic colour
    int highlight = 0;  // 0: no background
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

struct GroupState {
    Destination destination = Destination::Text;
    CharState chars;
    Qt::Alignment alignment = Qt::AlignLeft;
    int unicodeSkip = 1; // characters that stand in for each "\uN" (the "\uc" value)
};

// Destinations whose content is never shown (document information, pictures, objects, tables of lists,
// field instructions ...). Their groups are skipped as a whole.
const std::unordered_set<std::string_view>& SkippedDestinations()
{
    // The views point to string literals, which live as long as the program, so the set owns no
    // text.
    static const std::unordered_set<std::string_view> names = {
        "stylesheet",   "info",       "pict",      "object",
        "header",       "headerl",    "headerr",   "headerf",
        "footer",       "footerl",    "footerr",   "footerf",
        "footnote",     "annotation", "listtable", "listoverridetable",
        "rsidtbl",      "generator",  "themedata", "colorschememapping",
        "latentstyles", "datastore",  "xmlnstbl",  "fldinst",
        "filetbl",      "revtbl",     "pgdsctbl",  "nonshppict",
        "shp",          "shpinst",    "bkmkstart", "bkmkend",
        "title",        "author",     "operator",  "keywords",
        "comment",      "subject",    "doccomm",   "company",
        "category",     "mmathPr"};
    return names;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (IsAsciiDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Tells ReadHexByte that the character is no hex digit; 0 would be a valid result.
    return -1;
}

// Replaces UTF-16 surrogates that have no partner by U+FFFD, so that the document holds only whole
// characters whatever "\uN" values the input had.
QString PairedSurrogatesOnly(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Both halves are copied in one step and the low one is passed over; otherwise the next
        // round would see it alone and replace it.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += c;
            result += text[++i];
        } else if (c.isSurrogate()) {
            result += QChar(QChar::ReplacementCharacter);
        } else {
            result += c;
        }
    }
    return result;
}

// Reads the input once, byte by byte. Bytes from 0x80 up collect in bytes_ until FlushBytes
// decodes them, decoded text collects in text_ under one character format, and FlushText inserts
// it at the cursor. Each stage must be emptied before the state it depends on changes: bytes_
// before a change of group, destination or format, and text_ before textFormat_ is replaced or a
// block is inserted. The tables for fonts and colours are filled on the way and looked up when a
// format is built.
class RtfParser {
public:
    RtfParser(std::string_view input, QTextDocument& document) : in_(input), cursor_(&document) {}

    void Run()
    {
        while (pos_ < in_.size() && !finished_) {
            const char c = in_[pos_++];
            switch (c) {
            case '{':
                OpenGroup();
                break;
            case '}':
                CloseGroup();
                break;
            case '\\':
                ReadControl();
                break;
            // Line breaks in the source are no text. They also leave bytes_ alone, so a multi-byte
            // character whose bytes are split over two lines is still decoded whole.
            case '\r':
            case '\n':
                break;
            default:
                TextByte(static_cast<unsigned char>(c));
                break;
            }
        }
        Finish();
    }

private:
    // ---- groups ----

    void OpenGroup()
    {
        // Bytes read so far belong to the outer group and are decoded before anything inside the
        // new one can change the state.
        FlushBytes();
        skipChars_ = 0;
        if (stack_.size() >= kMaxGroupDepth) {
            // Groups beyond the limit are only counted, so that their closing braces do not pop
            // the state of an outer group.
            ++overflowDepth_;
            return;
        }
        stack_.push_back(state_);
    }

    void CloseGroup()
    {
        skipChars_ = 0;
        if (overflowDepth_ > 0) {
            --overflowDepth_;
            return;
        }
        // A closing brace without an open group ends the reading instead of popping an empty
        // stack.
        if (stack_.empty()) {
            finished_ = true;
            return;
        }
        // Must come before the state is restored, because the bytes belong to the destination and
        // format of the group being closed.
        FlushBytes();
        if (state_.destination == Destination::FontTable) {
            // Stores a last font entry that has no closing semicolon. After a complete entry this
            // does nothing.
            EndFontEntry();
        }
        state_ = stack_.back();
        stack_.pop_back();
        // The restored format may differ from the one last used, so AddDocumentText has to compare
        // them again.
        charsChanged_ = true;
        if (stack_.empty()) {
            finished_ = true; // the document's outer group is closed; anything after it is not part of it
        }
    }

    // ---- control words and symbols ----

    void ReadControl()
    {
        if (pos_ >= in_.size()) {
            return;
        }
        const char c = in_[pos_];
        if (IsAsciiLetter(c)) {
            ReadControlWord();
            return;
        }
        ++pos_;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            TextByte(static_cast<unsigned char>(c));
            break;
        case '\'':
            ReadHexByte();
            break;
        case '~':
            TextChar(QChar(0x00A0));
            break;
        case '_':
            TextChar(QChar(0x2011));
            break;
        case '*':
            // Every group marked "\*" is skipped, even if its word is known, since ControlWord
            // ignores all words once the destination is Skip.
            state_.destination = Destination::Skip;
            break;
        case '\r':
        case '\n':
            // A backslash before a line break means the same as "\par".
            Paragraph();
            break;
        default:
            break; // "\-" (optional hyphen) and the other symbols show nothing
        }
    }

    void ReadHexByte()
    {
        // Fewer than two characters are left, so the rest of the input is dropped.
        if (pos_ + 2 > in_.size()) {
            pos_ = in_.size();
            return;
        }
        const int high = HexValue(in_[pos_]);
        const int low = HexValue(in_[pos_ + 1]);
        if (high < 0 || low < 0) {
            // Only the "\'" has been consumed here; the two characters after it are then read as
            // normal input.
            return;
        }
        pos_ += 2;
        if (ConsumeSkippedChar()) {
            return;
        }
        // The byte is kept rather than decoded at once, because a Chinese character takes several:
        // "\'b0\'a1" gives 0xB0 and 0xA1, which only together are one GBK character.
        AddByte(ByteKind::CodePage, static_cast<char>(high * 16 + low));
    }

    void ReadControlWord()
    {
        const std::size_t start = pos_;
        while (pos_ < in_.size() && IsAsciiLetter(in_[pos_])) {
            ++pos_;
        }
        const std::string_view word = in_.substr(start, pos_ - start);
        bool hasParameter = false;
        int parameter = 0;
        ReadParameter(hasParameter, parameter);
        // One space after a control word is its delimiter and not text; a second space would be
        // text.
        if (pos_ < in_.size() && in_[pos_] == ' ') {
            ++pos_;
        }
        // Checked only now so that the parameter and the delimiter of an overlong word are
        // consumed with it and do not show up as text.
        if (word.size() > kMaxControlWordLength) {
            return;
        }
        // Handled before everything else, because the bytes that follow may contain braces and
        // backslashes that must not be parsed.
        if (word == "bin") {
            SkipBinary(hasParameter ? parameter : 0);
            return;
        }
        if (word != "u" && ConsumeSkippedChar()) {
            return;
        }
        // Pending bytes came before this word, so they are decoded under the state it is about to
        // change.
        FlushBytes();
        ControlWord(word, hasParameter, parameter);
    }

    void ReadParameter(bool& hasParameter, int& parameter)
    {
        bool negative = false;
        // A minus sign belongs to the parameter only if a digit follows; otherwise it stays in the
        // input.
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsAsciiDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        long long value = 0;
        int digits = 0;
        while (pos_ < in_.size() && IsAsciiDigit(in_[pos_])) {
            // Further digits are consumed but not added, so the value stays below ten thousand
            // million; the clamp below then brings it into the range of int.
            if (digits < kMaxParameterDigits) {
                value = value * 10 + (in_[pos_] - '0');
            }
            ++digits;
            ++pos_;
        }
        if (digits == 0) {
            return;
        }
        value = negative ? -value : value;
        hasParameter = true;
        parameter = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    }

    void SkipBinary(int count)
    {
        const std::size_t remaining = in_.size() - pos_;
        // A negative count skips nothing, and one larger than the input stops at its end.
        pos_ += std::min<std::size_t>(remaining, static_cast<std::size_t>(std::max(count, 0)));
    }

    // A character that stands in for the preceding "\uN" is dropped.
    bool ConsumeSkippedChar()
    {
        if (skipChars_ <= 0) {
            return false;
        }
        --skipChars_;
        return true;
    }

    void ControlWord(std::string_view word, bool hasParameter, int parameter)
    {
        // "\b" and "\b1" switch a property on, "\b0" switches it off.
        const bool on = !hasParameter || parameter != 0;
        CharState& chars = state_.chars;
        // Comes first so that a table or format word inside a skipped group cannot bring the group
        // back to life.
        if (state_.destination == Destination::Skip) {
            return;
        }
        if (word == "fonttbl") {
            state_.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            state_.destination = Destination::ColorTable;
            // A later colour table replaces the earlier one, as its indexes start again at 0.
            colors_.clear();
            ResetColorEntry();
        } else if (SkippedDestinations().contains(word)) {
            // Holds until the group closes and CloseGroup restores the outer destination.
            state_.destination = Destination::Skip;
        } else if (state_.destination == Destination::FontTable) {
            FontTableWord(word, parameter);
        } else if (state_.destination == Destination::ColorTable) {
            ColorTableWord(word, parameter);
        } else if (word == "par" || word == "sect" || word == "page" || word == "row") {
            Paragraph();
        } else if (word == "line") {
            TextChar(QChar(QChar::LineSeparator));
        } else if (word == "tab" || word == "cell") {
            TextChar(QChar('\t'));
        } else if (word == "u") {
            UnicodeChar(parameter);
        } else if (word == "uc") {
            state_.unicodeSkip = std::max(parameter, 0);
        } else if (word == "pard") {
            // Alignment is the only paragraph property kept, so it is all there is to reset.
            state_.alignment = Qt::AlignLeft;
        } else if (word == "ql") {
            state_.alignment = Qt::AlignLeft;
        } else if (word == "qc") {
            state_.alignment = Qt::AlignHCenter;
        } else if (word == "qr") {
            state_.alignment = Qt::AlignRight;
        } else if (word == "qj") {
            state_.alignment = Qt::AlignJustify;
        } else if (word == "plain") {
            ChangeChars(CharState{});
        } else if (word == "b") {
            chars.bold = on;
        } else if (word == "i") {
            chars.italic = on;
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash") {
            chars.underline = on;
        } else if (word == "ulnone") {
            chars.underline = false;
        } else if (word == "strike") {
            chars.strike = on;
        } else if (word == "f") {
            chars.font = parameter;
        } else if (word == "deff") {
            defaultFont_ = parameter;
        } else if (word == "fs") {
            chars.halfPoints = std::clamp(parameter, 0, 3276);
        } else if (word == "cf") {
            chars.color = parameter;
        } else if (word == "highlight" || word == "cb") {
            chars.highlight = parameter;
        } else {
            SymbolWord(word);
            // A symbol or an unknown word changes no format, so charsChanged_ is left as it is.
            return;
        }
        // Set for every other handled word, even one that changes no format; the comparison in
        // AddDocumentText sorts that out.
        charsChanged_ = true;
    }

    void SymbolWord(std::string_view word)
    {
        static const std::map<std::string_view, char16_t> symbols = {
            {"emdash", 0x2014},    {"endash", 0x2013},  {"bullet", 0x2022},
            {"lquote", 0x2018},    {"rquote", 0x2019},  {"ldblquote", 0x201C},
            {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}};
        const auto found = symbols.find(word);
        if (found != symbols.end()) {
            TextChar(QChar(found->second));
        }
    }

    void ChangeChars(const CharState& chars)
    {
        state_.chars = chars;
        charsChanged_ = true;
    }

    void UnicodeChar(int value)
    {
        skipChars_ = state_.unicodeSkip;
        if (value < -32768 || value > 65535) {
            TextChar(QChar(QChar::ReplacementCharacter));
            return;
        }
        // Parameters may be written as signed 16-bit numbers: -10179 becomes 55357, which is
        // 0xD83D. Half of a surrogate pair is accepted here, since the halves arrive one at a time
        // and PairedSurrogatesOnly sees them together in text_.
        TextChar(QChar(static_cast<char16_t>(value < 0 ? value + 65536 : value)));
    }

    // ---- font and colour tables ----

    void FontTableWord(std::string_view word, int parameter)
    {
        if (word == "f") {
            FlushBytes();
            // A new index also ends the entry before it, if no semicolon did.
            EndFontEntry();
            fontIndex_ = parameter;
            hasFontIndex_ = true;
        }
    }

    void EndFontEntry()
    {
        // A name without an index, or one of blanks only, is dropped, and a font already stored
        // under that index stays.
        if (hasFontIndex_ && !fontName_.trimmed().isEmpty()) {
            fonts_[fontIndex_] = fontName_.trimmed();
        }
        hasFontIndex_ = false;
        fontName_.clear();
    }

    void ColorTableWord(std::string_view word, int parameter)
    {
        const int value = std::clamp(parameter, 0, 255);
        if (word == "red") {
            red_ = value;
        } else if (word == "green") {
            green_ = value;
        } else if (word == "blue") {
            blue_ = value;
        } else {
            return;
        }
        colorGiven_ = true;
    }

    void EndColorEntry()
    {
        // An entry without components is stored as an invalid colour, so that later indexes keep
        // their places: ";\red255\green0\blue0;" gives no colour at 0 and red at 1.
        colors_.push_back(colorGiven_ ? QColor(red_, green_, blue_) : QColor());
        ResetColorEntry();
    }

    void ResetColorEntry()
    {
        red_ = green_ = blue_ = 0;
        colorGiven_ = false;
    }

    // ---- text ----

    enum class ByteKind { CodePage, Raw };

    void TextByte(unsigned char c)
    {
        if (ConsumeSkippedChar()) {
            return;
        }
        // Whether raw bytes are UTF-8 or GBK can only be judged for the whole run, so they are
        // collected first.
        if (c >= 0x80) {
            AddByte(ByteKind::Raw, static_cast<char>(c));
            return;
        }
        FlushBytes();
        // In the tables a semicolon ends an entry; in the document it is text.
        if (c == ';' && state_.destination == Destination::FontTable) {
            EndFontEntry();
        } else if (c == ';' && state_.destination == Destination::ColorTable) {
            EndColorEntry();
        } else if (c == '\t' || (c >= 0x20 && c != 0x7F)) {
            TextChar(QChar(c));
        }
    }

    void AddByte(ByteKind kind, char byte)
    {
        // The two kinds are decoded by different rules, so a run never mixes them.
        if (!bytes_.empty() && bytesKind_ != kind) {
            FlushBytes();
        }
        bytesKind_ = kind;
        bytes_ += byte;
    }

    // Escaped bytes are GBK; raw bytes are taken as UTF-8 when they are well-formed UTF-8, else as GBK.
    void FlushBytes()
    {
        if (bytes_.empty()) {
            return;
        }
        const bool utf8 = bytesKind_ == ByteKind::Raw && IsValidUtf8(bytes_);
        const std::string text = utf8 ? bytes_ : Gb18030ToUtf8(bytes_);
        // The decoded text is already a copy, so the buffer can be emptied before the text is
        // handed on.
        bytes_.clear();
        AddText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

    void TextChar(QChar c)
    {
        FlushBytes();
        AddText(QString(c));
    }

    // Control characters (but tab) and object marks are no text of a note, however they were written.
    static bool IsNoteText(QChar c)
    {
        return (c.unicode() >= 0x20 || c == QChar('\t')) && c.unicode() != 0x7F &&
               c != QChar::ObjectReplacementCharacter;
    }

    void AddText(QString text)
    {
        text.removeIf([](QChar c) { return !IsNoteText(c); });
        switch (state_.destination) {
        case Destination::Text:
            AddDocumentText(text);
            break;
        case Destination::FontTable:
            fontName_ += text;
            break;
        case Destination::ColorTable:
        case Destination::Skip:
            break;
        }
    }

    void AddDocumentText(const QString& text)
    {
        // The waiting paragraph is opened before the format is looked at, so the new text lands in
        // the new block.
        if (paragraphPending_) {
            FlushText();
            cursor_.insertBlock();
            paragraphPending_ = false;
        }
        if (charsChanged_) {
            const QTextCharFormat format = CharFormat(state_.chars);
            // Equal formats keep collecting in text_, so a run broken up only by groups or
            // ineffective words is inserted in one piece.
            if (format != textFormat_) {
                // text_ was written under the old format and has to go into the document before
                // textFormat_ changes.
                FlushText();
                textFormat_ = format;
            }
            charsChanged_ = false;
        }
        text_ += text;
    }

    void FlushText()
    {
        if (!text_.isEmpty()) {
            cursor_.insertText(PairedSurrogatesOnly(text_), textFormat_);
            text_.clear();
        }
    }

    // A paragraph mark ends the current block; the next block is opened only when more text follows, so
    // the final mark every RTF writer puts at the end adds no empty paragraph.
    void Paragraph()
    {
        if (state_.destination != Destination::Text) {
            return;
        }
        // May add text, which opens the waiting block and clears paragraphPending_, so it has to
        // come before the test below.
        FlushBytes();
        // A mark is still waiting, so no text came between the two: the block is inserted now and
        // stays as an empty paragraph.
        if (paragraphPending_) {
            cursor_.insertBlock();
        }
        FlushText();
        // Alignment is applied at the paragraph's end, so an alignment word anywhere before the
        // mark counts for the whole paragraph.
        ApplyAlignment();
        paragraphPending_ = true;
    }

    void ApplyAlignment()
    {
        QTextBlockFormat format = cursor_.blockFormat();
        format.setAlignment(state_.alignment);
        cursor_.setBlockFormat(format);
    }

    QTextCharFormat CharFormat(const CharState& chars) const
    {
        QTextCharFormat format;
        // A font of -1 is looked up under defaultFont_ at this moment, so a later "\deff" still
        // counts. An index missing from the table sets no family, and the document's own font
        // shows.
        const auto font = fonts_.find(chars.font >= 0 ? chars.font : defaultFont_);
        if (font != fonts_.end()) {
            format.setFontFamilies(QStringList{font->second});
        }
        if (chars.halfPoints > 0) {
            // Sizes come in half points: "\fs24" is 12 points.
            format.setFontPointSize(chars.halfPoints / 2.0);
        }
        format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(chars.italic);
        format.setFontUnderline(chars.underline);
        format.setFontStrikeOut(chars.strike);
        if (const QColor color = TableColor(chars.color); color.isValid()) {
            format.setForeground(color);
        }
        if (const QColor color = TableColor(chars.highlight); color.isValid()) {
            format.setBackground(color);
        }
        return format;
    }

    QColor TableColor(int index) const
    {
        // Index 0 means no colour of its own, and an index outside the table is treated the same;
        // the caller tests isValid.
        if (index <= 0 || static_cast<std::size_t>(index) >= colors_.size()) {
            return {};
        }
        return colors_[static_cast<std::size_t>(index)];
    }

    void Finish()
    {
        // Decoding comes first because it adds to text_, which the next line inserts.
        FlushBytes();
        FlushText();
        if (!paragraphPending_) {
            ApplyAlignment();
        }
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    bool finished_ = false;
    QTextCursor cursor_;

    GroupState state_;
    std::vector<GroupState> stack_;
    std::size_t overflowDepth_ = 0;
    int skipChars_ = 0;
    bool charsChanged_ = true;
    bool paragraphPending_ = false;

    std::string bytes_;
    ByteKind bytesKind_ = ByteKind::CodePage;
    QString text_;
    QTextCharFormat textFormat_;

    std::map<int, QString> fonts_;
    int defaultFont_ = 0;
    int fontIndex_ = 0;
    bool hasFontIndex_ = false;
    QString fontName_;

    std::vector<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;
};

} // namespace

bool IsRtfText(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    // Empty or blank text has no first character to look at and counts as plain.
    return start != std::string_view::npos && text.substr(start).starts_with("{\\rtf");
}

void ReadRtf(std::string_view text, QTextDocument& document)
{
    // Both ways of loading start from an empty document, so nothing of the previous note remains.
    document.clear();
    if (!IsRtfText(text)) {
        document.setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        return;
    }
    RtfParser parser(text, document);
    parser.Run();
}

} // namespace almanest
