// The objects behind the simple XML classes of weather plug-in scripts.
#include "weather/plugins/WeatherXmlObjects.h"

#include "foundation/text/TextEncoding.h"
#include "foundation/threads/WorkBudget.h"

#include <sstream>

namespace almanest::weatherxml {

namespace {

// Holds the text conversions, the parsing and printing of XML, and the element methods that need
// the complete document class. Parsing goes through UTF-8 and then rewrites the tree into the
// encoding of script strings, so the objects can hand out stored bytes unchanged. Numbers and
// Booleans are read from trimmed text, with a fallback or a script error for text that does not
// fit.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    // For " a b\n" the first kept character is at 1 and the last at 3, so the length is 3 - 1 + 1
    // = 3.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

bool SameName(const char* a, const std::string& b)
{
    return AsciiLowerCase(a) == AsciiLowerCase(b);
}

bool TextToBool(const std::string& text, bool defaultValue)
{
    const std::string lower = AsciiLowerCase(Trim(text));
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    std::int64_t number = 0;
    // Numbers count as Booleans: "2" is true and "0" is false, while "yes" gives the default.
    return script::TryTextToInteger(lower, number) ? number != 0 : defaultValue;
}

const char* BoolText(bool value)
{
    return value ? "True" : "False";
}

int TextToIntOrBad(const std::string& text)
{
    std::int64_t number = 0;
    // A text of "-1" gives the same result as one that is no number, so callers cannot tell the
    // two apart.
    return script::TryTextToInteger(Trim(text), number) ? static_cast<int>(number) : -1;
}

double TextToReal(const std::string& text)
{
    double number = 0;
    if (!script::TryTextToReal(Trim(text), number)) {
        // Reports the text as it was passed in, before trimming.
        ThrowScriptError("'" + text + "' is not a valid floating point value", "EConvertError");
    }
    return number;
}

std::string NodeText(pugi::xml_node node)
{
    // Takes the first text child only: "x" for <a>x<b/>y</a>, and an empty string when there is
    // none.
    return node.text().get();
}

namespace {

// Turns the names and values of a parsed document into the GBK of script strings.
class GbkConversion : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override
    {
        // Checked per node, so that converting a large document stays within the work budget.
        CheckWorkBudget();
        // Both setters are called whatever the node type; pugixml ignores a name on a text node
        // and a value on an element.
        node.set_name(Utf8ToGb18030(node.name()).c_str());
        node.set_value(Utf8ToGb18030(node.value()).c_str());
        for (pugi::xml_attribute attribute : node.attributes()) {
            attribute.set_name(Utf8ToGb18030(attribute.name()).c_str());
            attribute.set_value(Utf8ToGb18030(attribute.value()).c_str());
        }
        return true;
    }
};

} // namespace

// The document holds the GBK bytes of script strings, which XML's markup never mistakes for its own (no GBK
// byte is below 0x40 but the ASCII ones). Text is parsed as UTF-8 so that character references come out
// right, then turned into GBK.
void ParseInto(pugi::xml_document& target, const std::string& text)
{
    const pugi::xml_parse_result parsed =
        target.load_string(Gb18030ToUtf8(text).c_str(), pugi::parse_default);
    // Text without any element fails here too. The offset counts bytes of the UTF-8 text, not of
    // the script's string.
    if (!parsed) {
        ThrowScriptError(std::string("XML parse error: ") + parsed.description() + " at offset " +
                         std::to_string(parsed.offset));
    }
    GbkConversion conversion;
    target.traverse(conversion);
}

std::string Serialize(pugi::xml_node node, bool indent)
{
    std::ostringstream out;
    // The encoding is left at its default, which writes the stored bytes without conversion.
    node.print(out, indent ? "  " : "", indent ? pugi::format_indent : pugi::format_raw);
    return out.str();
}

std::vector<pugi::xml_node> ElementChildren(pugi::xml_node node)
{
    // A snapshot, so callers may move children while looping over it. Text nodes are left out, so
    // indexes count elements only.
    std::vector<pugi::xml_node> all;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            all.push_back(child);
        }
    }
    return all;
}

std::shared_ptr<XmlProps> XmlProp::Parent() const
{
    return parent_ ? parent_ : std::make_shared<XmlProps>(owner_);
}

int XmlElem::ChildsCount() const
{
    return static_cast<int>(ElementChildren(Node()).size());
}

std::shared_ptr<XmlElem> XmlElem::Parent() const
{
    if (parent_) {
        return parent_;
    }
    pugi::xml_node up = Node().parent();
    // Above the top element stands the document node, which is no element, so the result is nil
    // there.
    if (!up || up.type() != pugi::node_element || up == ref_.state->removed) {
        return nullptr;
    }
    return std::make_shared<XmlElemClassic>(XmlRef(ref_.state, up));
}

void XmlElem::AssignDocument(const std::shared_ptr<XmlDocument>& source)
{
    const std::shared_ptr<XmlDocument> document = document_.lock();
    if (!document) {
        ThrowScriptError("The XML element belongs to no document");
    }
    if (source) {
        // Loading the document makes this element stale, as its node belongs to the content just
        // replaced. A nil source changes nothing.
        document->Assign(*source);
    }
}

std::shared_ptr<XmlElemClassic> NewElement(const std::shared_ptr<XmlElem>& owner)
{
    auto element = std::make_shared<XmlElemClassic>(XmlElem::NewStandalone(""));
    if (owner) {
        // Only recorded: the new element stays in its own document and does not appear among the
        // owner's children.
        element->SetParent(owner);
    }
    return element;
}

} // namespace almanest::weatherxml
