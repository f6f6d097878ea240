// The plain text of HTML, as a reader of the page sees it.
#include "foundation/text/HtmlText.h"

#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

namespace almanest {
namespace {

// Elements that start a new line of text.
constexpr std::array<std::string_view, 16> kBlockElements = {"br", "p",  "div",        "li", "tr", "table",
                                                             "ul", "ol", "blockquote", "h1", "h2", "h3",
                                                             "h4", "h5", "h6",         "hr"};
// The longest character reference read, from "&" to ";".
constexpr std::size_t kMaxReferenceLength = 12;

bool IsSourceBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The part of the page inside <body>, or all of it.
std::string_view BodyPart(std::string_view html, std::string_view lower)
{
    // Offsets found in `lower` are used on `html`, so both must have the same length;
    // AsciiLowerCase changes bytes in place and keeps it.
    const std::size_t bodyTag = lower.find("<body");
    if (bodyTag == std::string_view::npos) {
        return html;
    }
    const std::size_t start = lower.find('>', bodyTag);
    // A body tag that is never closed leaves no text.
    if (start == std::string_view::npos) {
        return {};
    }
    // Without a closing body tag the text runs to the end of the page.
    const std::size_t end = lower.find("</body", start);
    return html.substr(start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
}

// Takes the name without "&" and ";" and compares it with regard to case. A name it does not know
// gives no value, and ReadReference then keeps the "&" as text.
std::optional<std::string> DecodeReference(std::string_view name)
{
    if (name == "amp") {
        return "&";
    }
    if (name == "lt") {
        return "<";
    }
    if (name == "gt") {
        return ">";
    }
    if (name == "quot") {
        return "\"";
    }
    if (name == "apos") {
        return "'";
    }
    if (name == "nbsp") {
        return " ";
    }
    if (name.size() < 2 || name[0] != '#') {
        return std::nullopt;
    }
    // Both "#65" and "#x41" mean code point 65; the prefix decides the base and how many
    // characters are cut off.
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t codePoint = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), codePoint, hex ? 16 : 10);
    // The digits must be present, fit 32 bits and be used up to the last one, so "#x" and "#12a"
    // are not references.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return CodePointToUtf8(codePoint);
}

// Gathers the output and folds blanks and line breaks as they arrive, judging by the last
// character written. The reader can therefore report each blank and each block tag without looking
// back.
class TextCollector {
public:
    void AddText(std::string_view text) { text_ += text; }
    void AddBlank()
    {
        // A blank at the very start, after another blank or after a line break adds nothing.
        if (!text_.empty() && text_.back() != ' ' && text_.back() != '\n') {
            text_ += ' ';
        }
    }
    void AddLineBreak()
    {
        // Blanks before a break are dropped first, so "a <br> b" becomes "a", one line break and
        // "b".
        while (!text_.empty() && text_.back() == ' ') {
            text_.pop_back();
        }
        // Adjacent block tags give a single break, and breaks before the first text give none.
        if (!text_.empty() && text_.back() != '\n') {
            text_ += '\n';
        }
    }
    std::string Result()
    {
        while (!text_.empty() && (text_.back() == ' ' || text_.back() == '\n')) {
            text_.pop_back();
        }
        // Moves the text out, so this must be the last call on the collector.
        return std::move(text_);
    }

private:
    std::string text_;
};

// Walks the body once with pos_, which indexes both body_ and its lower-case copy. Tags are
// recognised in the copy and text is taken from the original. body_ is a view, so the caller's
// bytes must outlive the reader.
class HtmlTextReader {
public:
    explicit HtmlTextReader(std::string_view body) : body_(body), lower_(AsciiLowerCase(body)) {}

    std::string Read()
    {
        // Each branch moves pos_ forward by at least one byte, which ends the loop.
        while (pos_ < body_.size()) {
            const char c = body_[pos_];
            if (c == '<') {
                ReadMarkup();
            } else if (c == '&') {
                ReadReference();
            } else if (IsSourceBlank(c)) {
                out_.AddBlank();
                ++pos_;
            } else {
                out_.AddText(body_.substr(pos_, 1));
                ++pos_;
            }
        }
        return out_.Result();
    }

private:
    void SkipPast(std::string_view marker)
    {
        const std::size_t found = lower_.find(marker, pos_);
        // When the marker is missing, the rest of the body is skipped.
        pos_ = found == std::string::npos ? body_.size() : found + marker.size();
    }

    // The end of the tag that starts at pos_, quoted attribute values stepped over.
    std::size_t TagEnd() const
    {
        char quote = 0;
        for (std::size_t i = pos_ + 1; i < body_.size(); ++i) {
            const char c = body_[i];
            if (quote != 0) {
                // Only the quote character that opened a value closes it, so in <a title="it's >
                // 1"> neither the apostrophe nor the inner ">" ends the tag.
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return i;
            }
        }
        return body_.size();
    }

    // The name of an opening or closing tag in lower case: both "<H1 id=x>" and "</h1>" give "h1".
    // The result points into lower_.
    std::string_view TagName() const
    {
        std::size_t start = pos_ + 1;
        if (start < lower_.size() && lower_[start] == '/') {
            ++start;
        }
        std::size_t end = start;
        while (end < lower_.size() &&
               ((lower_[end] >= 'a' && lower_[end] <= 'z') || (lower_[end] >= '0' && lower_[end] <= '9'))) {
            ++end;
        }
        return std::string_view(lower_).substr(start, end - start);
    }

    void ReadMarkup()
    {
        // Comments are tested first because they may hold ">" and quotes, which TagEnd would take
        // for parts of a tag.
        if (lower_.compare(pos_, 4, "<!--") == 0) {
            SkipPast("-->");
            return;
        }
        const std::string_view name = TagName();
        const bool closing = pos_ + 1 < lower_.size() && lower_[pos_ + 1] == '/';
        // TagName reads from pos_, so the name and the closing mark are taken before this moves
        // on. For an unclosed tag the limit keeps pos_ at the end of the body.
        pos_ = std::min(TagEnd() + 1, body_.size());
        if (!closing && (name == "script" || name == "style")) {
            // Script and style contents are not parsed, so "<" or "&" in them has no effect. The
            // second skip passes the ">" of the closing tag, even after blanks.
            SkipPast("</" + std::string(name));
            SkipPast(">");
        } else if (std::find(kBlockElements.begin(), kBlockElements.end(), name) != kBlockElements.end()) {
            // Closing tags count too: "<p>a</p>b" puts "b" on its own line.
            out_.AddLineBreak();
        }
    }

    void ReadReference()
    {
        const std::size_t semicolon = body_.find(';', pos_);
        // The length limit keeps an ordinary "&" from being paired with a semicolon far behind it.
        if (semicolon != std::string_view::npos && semicolon - pos_ <= kMaxReferenceLength) {
            if (const auto decoded = DecodeReference(body_.substr(pos_ + 1, semicolon - pos_ - 1))) {
                out_.AddText(*decoded);
                pos_ = semicolon + 1;
                return;
            }
        }
        // Only the "&" is used up here, so what follows is read as normal text: "AT&T;" comes out
        // unchanged.
        out_.AddText("&");
        ++pos_;
    }

    std::string_view body_;
    std::string lower_;
    std::size_t pos_ = 0;
    TextCollector out_;
};

} // namespace

std::string HtmlBodyText(std::string_view html)
{
    const std::string lower = AsciiLowerCase(html);
    return HtmlTextReader(BodyPart(html, lower)).Read();
}

} // namespace almanest
