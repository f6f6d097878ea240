// The simple XML classes of weather plug-in scripts.
#include "weather/plugins/WeatherScriptXml.h"

#include "foundation/script/ScriptBinding.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

namespace almanest {

using script::BindClass;
using script::ClassMembers;
using script::ScriptObject;
using script::ScriptSet;
using script::ThrowScriptError;
using script::Value;

namespace {

enum XmlOption { sxoAutoCreate = 0, sxoAutoIndent, sxoAutoEncodeValue, sxoAutoEncodeEntity };

// One pugixml document. Removed nodes are moved under a hidden holder instead of being freed, and a reload
// counts up the generation, so that objects of older nodes can tell they are stale.
struct XmlDocState {
    pugi::xml_document doc;
    pugi::xml_node removed;
    unsigned long generation = 0;
    ScriptSet options;

    pugi::xml_node RemovedHolder()
    {
        if (!removed) {
            removed = doc.append_child(pugi::node_element);
        }
        return removed;
    }
    void Remove(pugi::xml_node node) { RemovedHolder().append_move(node); }
    pugi::xml_node Root()
    {
        for (pugi::xml_node child : doc.children()) {
            if (child.type() == pugi::node_element && child != removed) {
                return child;
            }
        }
        return {};
    }
    void Reset()
    {
        doc.reset();
        removed = {};
        ++generation;
    }
};

// A node of a document as long as it is still part of it.
struct XmlRef {
    std::shared_ptr<XmlDocState> state;
    pugi::xml_node node;
    unsigned long generation = 0;

    XmlRef() = default;
    XmlRef(std::shared_ptr<XmlDocState> owner, pugi::xml_node n)
        : state(std::move(owner)), node(n), generation(state->generation)
    {
    }
    pugi::xml_node Node() const
    {
        if (!state || !node || generation != state->generation || IsRemoved()) {
            ThrowScriptError("The XML element no longer exists");
        }
        return node;
    }

private:
    bool IsRemoved() const
    {
        for (pugi::xml_node up = node; up; up = up.parent()) {
            if (up == state->removed) {
                return true;
            }
        }
        return false;
    }
};

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool SameName(const char* a, const std::string& b)
{
    return AsciiLowerCase(a) == AsciiLowerCase(b);
}

// Delphi's reading of a Boolean text: "True"/"False" in any case, or a number (0 is false).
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
    return script::TryTextToInteger(lower, number) ? number != 0 : defaultValue;
}

const char* BoolText(bool value)
{
    return value ? "True" : "False";
}

int TextToIntOrBad(const std::string& text)
{
    std::int64_t number = 0;
    return script::TryTextToInteger(Trim(text), number) ? static_cast<int>(number) : -1;
}

double TextToReal(const std::string& text)
{
    double number = 0;
    if (!script::TryTextToReal(Trim(text), number)) {
        ThrowScriptError("'" + text + "' is not a valid floating point value", "EConvertError");
    }
    return number;
}

std::string NodeText(pugi::xml_node node)
{
    return node.text().get();
}

void ParseInto(pugi::xml_document& target, const std::string& text)
{
    const std::string utf8 = IsValidUtf8(text) ? text : Gb18030ToUtf8(text);
    const pugi::xml_parse_result parsed = target.load_string(utf8.c_str(), pugi::parse_default);
    if (!parsed) {
        ThrowScriptError(std::string("XML parse error: ") + parsed.description() + " at offset " +
                         std::to_string(parsed.offset));
    }
}

std::string Serialize(pugi::xml_node node, bool indent)
{
    std::ostringstream out;
    node.print(out, indent ? "  " : "", indent ? pugi::format_indent : pugi::format_raw);
    return out.str();
}

class XmlDocument;
class XmlElem;
class XmlElems;
class XmlProps;

class XmlProp : public ScriptObject {
public:
    XmlProp(XmlRef owner, pugi::xml_attribute attribute) : owner_(std::move(owner)), attribute_(attribute) {}
    pugi::xml_attribute Attr() const
    {
        pugi::xml_node node = owner_.Node();
        for (pugi::xml_attribute a : node.attributes()) {
            if (a == attribute_) {
                return a;
            }
        }
        ThrowScriptError("The XML attribute no longer exists");
    }
    std::string Name() const { return Attr().name(); }
    void SetName(const std::string& name) { Attr().set_name(name.c_str()); }
    std::string Text() const { return Attr().value(); }
    void SetText(const std::string& value) { Attr().set_value(value.c_str()); }
    std::string SaveToString() const { return Name() + "=\"" + Text() + "\""; }
    std::shared_ptr<XmlProps> Parent() const;
    void SetParent(std::shared_ptr<XmlProps> parent) { parent_ = std::move(parent); }
    const XmlRef& Owner() const { return owner_; }

private:
    XmlRef owner_;
    pugi::xml_attribute attribute_;
    std::shared_ptr<XmlProps> parent_;
};

class XmlProps : public ScriptObject {
public:
    explicit XmlProps(XmlRef owner) : owner_(std::move(owner)) {}
    std::vector<pugi::xml_attribute> All() const
    {
        std::vector<pugi::xml_attribute> all;
        for (pugi::xml_attribute a : owner_.Node().attributes()) {
            all.push_back(a);
        }
        return all;
    }
    pugi::xml_attribute Find(const std::string& name) const
    {
        for (pugi::xml_attribute a : owner_.Node().attributes()) {
            if (SameName(a.name(), name)) {
                return a;
            }
        }
        return {};
    }
    std::shared_ptr<XmlProp> Wrap(pugi::xml_attribute a) const
    {
        return a ? std::make_shared<XmlProp>(owner_, a) : nullptr;
    }
    std::shared_ptr<XmlProp> Add(const std::string& name, const std::string& value)
    {
        pugi::xml_attribute a = owner_.Node().append_attribute(name.c_str());
        a.set_value(value.c_str());
        return Wrap(a);
    }
    void Clear()
    {
        pugi::xml_node node = owner_.Node();
        while (node.first_attribute()) {
            node.remove_attribute(node.first_attribute());
        }
    }
    void Delete(int index)
    {
        const auto all = All();
        if (index < 0 || index >= static_cast<int>(all.size())) {
            ThrowScriptError("List index out of bounds (" + std::to_string(index) + ")", "EListError");
        }
        owner_.Node().remove_attribute(all[static_cast<std::size_t>(index)]);
    }
    void DeleteByName(const std::string& name)
    {
        if (pugi::xml_attribute a = Find(name)) {
            owner_.Node().remove_attribute(a);
        }
    }
    std::string Text(const std::string& name, const std::string& defaultValue) const
    {
        pugi::xml_attribute a = Find(name);
        return a ? std::string(a.value()) : defaultValue;
    }
    int IntValue(const std::string& name, int defaultValue) const
    {
        pugi::xml_attribute a = Find(name);
        return a ? TextToIntOrBad(a.value()) : defaultValue;
    }
    bool BoolValue(const std::string& name, bool defaultValue) const
    {
        pugi::xml_attribute a = Find(name);
        return a ? TextToBool(a.value(), defaultValue) : defaultValue;
    }
    std::shared_ptr<XmlProp> Item(int index) const
    {
        const auto all = All();
        return index >= 0 && index < static_cast<int>(all.size()) ? Wrap(all[static_cast<std::size_t>(index)])
                                                                  : nullptr;
    }
    std::shared_ptr<XmlProp> ItemNamed(const std::string& name)
    {
        if (pugi::xml_attribute a = Find(name)) {
            return Wrap(a);
        }
        return owner_.state->options.test(sxoAutoCreate) ? Add(name, "") : nullptr;
    }
    int Count() const { return static_cast<int>(All().size()); }
    const XmlRef& Owner() const { return owner_; }

private:
    XmlRef owner_;
};

std::shared_ptr<XmlProps> XmlProp::Parent() const
{
    return parent_ ? parent_ : std::make_shared<XmlProps>(owner_);
}

class XmlElem : public ScriptObject {
public:
    explicit XmlElem(XmlRef ref) : ref_(std::move(ref)) {}
    // A new element of its own document.
    static XmlRef NewStandalone(const std::string& name)
    {
        auto state = std::make_shared<XmlDocState>();
        return XmlRef(state, state->doc.append_child(name.c_str()));
    }
    pugi::xml_node Node() const { return ref_.Node(); }
    const XmlRef& Ref() const { return ref_; }

    void LoadFromString(const std::string& text)
    {
        pugi::xml_document parsed;
        ParseInto(parsed, text);
        Clear();
        pugi::xml_node node = Node();
        if (pugi::xml_node root = parsed.document_element()) {
            node.set_name(root.name());
            for (pugi::xml_attribute a : root.attributes()) {
                node.append_attribute(a.name()).set_value(a.value());
            }
            for (pugi::xml_node child : root.children()) {
                node.append_copy(child);
            }
        }
    }
    std::string SaveToString() const { return Serialize(Node(), ref_.state->options.test(sxoAutoIndent)); }
    void Clear()
    {
        pugi::xml_node node = Node();
        while (node.first_attribute()) {
            node.remove_attribute(node.first_attribute());
        }
        while (node.first_child()) {
            ref_.state->Remove(node.first_child());
        }
    }
    std::string Name() const { return Node().name(); }
    void SetName(const std::string& name) { Node().set_name(name.c_str()); }
    std::string Text() const { return NodeText(Node()); }
    void SetText(const std::string& value) { Node().text().set(value.c_str()); }
    std::shared_ptr<XmlElem> Parent() const;
    void SetParent(std::shared_ptr<XmlElem> parent) { parent_ = std::move(parent); }
    int ChildsCount() const;
    std::shared_ptr<XmlElems> Items() const { return std::make_shared<XmlElems>(ref_); }
    std::shared_ptr<XmlProps> Properties() const { return std::make_shared<XmlProps>(ref_); }
    std::shared_ptr<XmlDocument> SimpleXML() const { return document_.lock(); }
    void SetDocument(const std::weak_ptr<XmlDocument>& document) { document_ = document; }
    void AssignDocument(const std::shared_ptr<XmlDocument>& source);

private:
    XmlRef ref_;
    std::shared_ptr<XmlElem> parent_;
    std::weak_ptr<XmlDocument> document_;
};

// The element classes scripts create; a class of its own so that objects show their script class.
class XmlElemClassic : public XmlElem {
public:
    using XmlElem::XmlElem;
};

std::vector<pugi::xml_node> ElementChildren(pugi::xml_node node)
{
    std::vector<pugi::xml_node> all;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            all.push_back(child);
        }
    }
    return all;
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
    if (!up || up.type() != pugi::node_element || up == ref_.state->removed) {
        return nullptr;
    }
    return std::make_shared<XmlElemClassic>(XmlRef(ref_.state, up));
}

class XmlElems : public ScriptObject {
public:
    explicit XmlElems(XmlRef owner) : owner_(std::move(owner)) {}
    std::shared_ptr<XmlElemClassic> Wrap(pugi::xml_node node) const
    {
        return node ? std::make_shared<XmlElemClassic>(XmlRef(owner_.state, node)) : nullptr;
    }
    pugi::xml_node Find(const std::string& name) const
    {
        for (pugi::xml_node child : ElementChildren(ParentNode())) {
            if (SameName(child.name(), name)) {
                return child;
            }
        }
        return {};
    }
    pugi::xml_node ParentNode() const { return parent_ ? parent_->Node() : owner_.Node(); }
    std::shared_ptr<XmlElemClassic> Add(const std::string& name)
    {
        return Wrap(ParentNode().append_child(name.c_str()));
    }
    std::shared_ptr<XmlElemClassic> AddStr(const std::string& name, const std::string& value)
    {
        pugi::xml_node node = ParentNode().append_child(name.c_str());
        node.text().set(value.c_str());
        return Wrap(node);
    }
    std::shared_ptr<XmlElem> AddCopy(XmlElem& element, bool first)
    {
        pugi::xml_node source = element.Node();
        pugi::xml_node parent = ParentNode();
        return Wrap(first ? parent.prepend_copy(source) : parent.append_copy(source));
    }
    std::shared_ptr<XmlElemClassic> AddFirstElemClassic(const std::string& name)
    {
        return Wrap(ParentNode().prepend_child(name.c_str()));
    }
    void Clear()
    {
        for (pugi::xml_node child : ElementChildren(ParentNode())) {
            owner_.state->Remove(child);
        }
    }
    void Delete(int index)
    {
        const auto all = ElementChildren(ParentNode());
        if (index < 0 || index >= static_cast<int>(all.size())) {
            ThrowScriptError("List index out of bounds (" + std::to_string(index) + ")", "EListError");
        }
        owner_.state->Remove(all[static_cast<std::size_t>(index)]);
    }
    void DeleteByName(const std::string& name)
    {
        if (pugi::xml_node child = Find(name)) {
            owner_.state->Remove(child);
        }
    }
    std::string Text(const std::string& name, const std::string& defaultValue) const
    {
        pugi::xml_node child = Find(name);
        return child ? NodeText(child) : defaultValue;
    }
    int IntValue(const std::string& name, int defaultValue) const
    {
        pugi::xml_node child = Find(name);
        return child ? TextToIntOrBad(NodeText(child)) : defaultValue;
    }
    bool BoolValue(const std::string& name, bool defaultValue) const
    {
        pugi::xml_node child = Find(name);
        return child ? TextToBool(NodeText(child), defaultValue) : defaultValue;
    }
    void Sort()
    {
        auto all = ElementChildren(ParentNode());
        std::stable_sort(all.begin(), all.end(), [](pugi::xml_node a, pugi::xml_node b) {
            return AsciiLowerCase(a.name()) < AsciiLowerCase(b.name());
        });
        pugi::xml_node parent = ParentNode();
        for (pugi::xml_node child : all) {
            parent.append_move(child);
        }
    }
    std::shared_ptr<XmlElem> Parent() const
    {
        return parent_ ? parent_ : std::make_shared<XmlElemClassic>(owner_);
    }
    void SetParent(std::shared_ptr<XmlElem> parent) { parent_ = std::move(parent); }
    std::shared_ptr<XmlElemClassic> Item(int index) const
    {
        const auto all = ElementChildren(ParentNode());
        return index >= 0 && index < static_cast<int>(all.size()) ? Wrap(all[static_cast<std::size_t>(index)])
                                                                  : nullptr;
    }
    std::shared_ptr<XmlElemClassic> ItemNamed(const std::string& name)
    {
        if (pugi::xml_node child = Find(name)) {
            return Wrap(child);
        }
        return owner_.state->options.test(sxoAutoCreate) ? Add(name) : nullptr;
    }
    int Count() const { return static_cast<int>(ElementChildren(ParentNode()).size()); }

private:
    XmlRef owner_;
    std::shared_ptr<XmlElem> parent_;
};

class XmlDocument : public ScriptObject, public std::enable_shared_from_this<XmlDocument> {
public:
    XmlDocument() : state_(std::make_shared<XmlDocState>()) {}
    void LoadFromString(const std::string& text)
    {
        pugi::xml_document parsed;
        ParseInto(parsed, text);
        state_->Reset();
        for (pugi::xml_node child : parsed.children()) {
            state_->doc.append_copy(child);
        }
        root_ = nullptr;
    }
    std::string SaveToString() const
    {
        pugi::xml_node root = state_->Root();
        return root ? Serialize(root, state_->options.test(sxoAutoIndent)) : std::string();
    }
    std::shared_ptr<XmlElem> Root()
    {
        if (root_) {
            return root_;
        }
        pugi::xml_node root = state_->Root();
        if (!root) {
            root = state_->doc.prepend_child(pugi::node_element);
        }
        auto element = std::make_shared<XmlElemClassic>(XmlRef(state_, root));
        element->SetDocument(weak_from_this());
        return element;
    }
    void SetRoot(std::shared_ptr<XmlElem> root) { root_ = std::move(root); }
    ScriptSet Options() const { return state_->options; }
    void SetOptions(const ScriptSet& options) { state_->options = options; }
    void Assign(const XmlDocument& source)
    {
        if (&source != this) {
            LoadFromString(source.SaveToString());
        }
    }

private:
    std::shared_ptr<XmlDocState> state_;
    std::shared_ptr<XmlElem> root_;
};

void XmlElem::AssignDocument(const std::shared_ptr<XmlDocument>& source)
{
    const std::shared_ptr<XmlDocument> document = document_.lock();
    if (!document) {
        ThrowScriptError("The XML element belongs to no document");
    }
    if (source) {
        document->Assign(*source);
    }
}

std::shared_ptr<XmlElemClassic> NewElement(const std::shared_ptr<XmlElem>& owner)
{
    auto element = std::make_shared<XmlElemClassic>(XmlElem::NewStandalone(""));
    if (owner) {
        element->SetParent(owner);
    }
    return element;
}

void AddOptionTypes(script::ScriptLibrary& library)
{
    library.AddEnum("TJvSimpleXMLOption",
                    {"sxoAutoCreate", "sxoAutoIndent", "sxoAutoEncodeValue", "sxoAutoEncodeEntity"});
    library.AddSetType("TJvSimpleXMLOptions", "TJvSimpleXMLOption");
}

void DeclareClasses(script::ScriptLibrary& library)
{
    BindClass<XmlProps>(library, "TJvSimpleXMLProps", "TObject");
    BindClass<XmlProp>(library, "TJvSimpleXMLProp", "TObject");
    BindClass<XmlElems>(library, "TJvSimpleXMLElems", "TObject");
    BindClass<XmlElem>(library, "TJvSimpleXMLElem", "TObject");
    BindClass<XmlElemClassic>(library, "TJvSimpleXMLElemClassic", "TJvSimpleXMLElem");
    BindClass<XmlDocument>(library, "TJvSimpleXML", "TComponent");
}

void AddPropsMembers(script::ScriptLibrary& library)
{
    ClassMembers<XmlProps>(library, "TJvSimpleXMLProps")
        .Constructor("constructor Create(Parent: TJvSimpleXMLElem)",
                     [](XmlElem& parent) { return std::make_shared<XmlProps>(parent.Ref()); })
        .Method("function Add(const Name, Value: string): TJvSimpleXMLProp", &XmlProps::Add)
        .Method("function AddInt(const Name: string; const Value: integer): TJvSimpleXMLProp",
                [](XmlProps& props, const std::string& name, int value) {
                    return props.Add(name, std::to_string(value));
                })
        .Method("function AddBool(const Name: string; const Value: Boolean): TJvSimpleXMLProp",
                [](XmlProps& props, const std::string& name, bool value) {
                    return props.Add(name, BoolText(value));
                })
        .Method("procedure Clear", &XmlProps::Clear)
        .Method("procedure Delete(const Index: Integer)", &XmlProps::Delete)
        .Method("procedure DeleteByName(const Name: string)", &XmlProps::DeleteByName)
        .Method("function Value(const Name: string; Default: string = ''): string", &XmlProps::Text)
        .Method("function IntValue(const Name: string; Default: integer = -1): integer", &XmlProps::IntValue)
        .Method("function BoolValue(const Name: string; Default: Boolean = True): Boolean",
                &XmlProps::BoolValue)
        .Property("property Item[Index: Integer]: TJvSimpleXMLProp; default", &XmlProps::Item)
        .Property("property ItemNamed[Name: string]: TJvSimpleXMLProp", &XmlProps::ItemNamed)
        .Property("property Count: Integer", &XmlProps::Count);

    ClassMembers<XmlProp>(library, "TJvSimpleXMLProp")
        .Method("function SaveToString: string", &XmlProp::SaveToString)
        .Method("function FullName: string", &XmlProp::Name)
        .Property("property Name: string", &XmlProp::Name, &XmlProp::SetName)
        .Property("property Parent: TJvSimpleXMLProps", &XmlProp::Parent, &XmlProp::SetParent)
        .Property("property Value: string", &XmlProp::Text, &XmlProp::SetText)
        .Property(
            "property IntValue: integer", [](XmlProp& prop) { return TextToIntOrBad(prop.Text()); },
            [](XmlProp& prop, int value) { prop.SetText(std::to_string(value)); })
        .Property(
            "property BoolValue: Boolean", [](XmlProp& prop) { return TextToBool(prop.Text(), false); },
            [](XmlProp& prop, bool value) { prop.SetText(BoolText(value)); })
        .Property(
            "property FloatValue: Extended", [](XmlProp& prop) { return TextToReal(prop.Text()); },
            [](XmlProp& prop, double value) { prop.SetText(script::RealToText(value)); });
}

void AddElemsMembers(script::ScriptLibrary& library)
{
    ClassMembers<XmlElems>(library, "TJvSimpleXMLElems")
        .Constructor("constructor Create(Parent: TJvSimpleXMLElem)",
                     [](XmlElem& parent) { return std::make_shared<XmlElems>(parent.Ref()); })
        .Method("function Add(const Name: string): TJvSimpleXMLElemClassic", &XmlElems::Add)
        .Method("function AddStr(const Name, Value: string): TJvSimpleXMLElemClassic", &XmlElems::AddStr)
        .Method("function AddInt(const Name: string; const Value: integer): TJvSimpleXMLElemClassic",
                [](XmlElems& elems, const std::string& name, int value) {
                    return elems.AddStr(name, std::to_string(value));
                })
        .Method("function AddBool(const Name: string; const Value: Boolean): TJvSimpleXMLElemClassic",
                [](XmlElems& elems, const std::string& name, bool value) {
                    return elems.AddStr(name, BoolText(value));
                })
        .Method("function AddElem(Value: TJvSimpleXMLElem): TJvSimpleXMLElem",
                [](XmlElems& elems, XmlElem& value) { return elems.AddCopy(value, false); })
        .Method("function AddFirst(Value: TJvSimpleXMLElem): TJvSimpleXMLElem",
                [](XmlElems& elems, XmlElem& value) { return elems.AddCopy(value, true); })
        .Method("function AddFirstElemClassic(const Name: string): TJvSimpleXMLElemClassic",
                &XmlElems::AddFirstElemClassic)
        .Method("procedure Clear", &XmlElems::Clear)
        .Method("procedure Delete(const Index: Integer)", &XmlElems::Delete)
        .Method("procedure DeleteByName(const Name: string)", &XmlElems::DeleteByName)
        .Method("function Value(const Name: string; Default: string = ''): string", &XmlElems::Text)
        .Method("function IntValue(const Name: string; Default: integer = -1): integer", &XmlElems::IntValue)
        .Method("function BoolValue(const Name: string; Default: Boolean = True): Boolean",
                &XmlElems::BoolValue)
        .Method("procedure Sort", &XmlElems::Sort)
        .Property("property Parent: TJvSimpleXMLElem", &XmlElems::Parent, &XmlElems::SetParent)
        .Property("property Item[Index: Integer]: TJvSimpleXMLElem; default", &XmlElems::Item)
        .Property("property ItemNamed[Name: string]: TJvSimpleXMLElem", &XmlElems::ItemNamed)
        .Property("property Count: Integer", &XmlElems::Count);
}

void AddElemMembers(script::ScriptLibrary& library)
{
    ClassMembers<XmlElem>(library, "TJvSimpleXMLElem")
        .Constructor("constructor Create(const AOwner: TJvSimpleXMLElem)",
                     [](std::shared_ptr<XmlElem> owner) { return NewElement(owner); })
        .Method("procedure LoadFromString(const Value: string)", &XmlElem::LoadFromString)
        .Method("function SaveToString: string", &XmlElem::SaveToString)
        .Method("procedure Clear", &XmlElem::Clear)
        .Property("property SimpleXML: TJvSimpleXML", &XmlElem::SimpleXML, &XmlElem::AssignDocument)
        .Property("property Name: String", &XmlElem::Name, &XmlElem::SetName)
        .Property("property Parent: TJvSimpleXMLElem", &XmlElem::Parent, &XmlElem::SetParent)
        .Property(
            "property IntValue: integer", [](XmlElem& elem) { return TextToIntOrBad(elem.Text()); },
            [](XmlElem& elem, int value) { elem.SetText(std::to_string(value)); })
        .Property(
            "property BoolValue: Boolean", [](XmlElem& elem) { return TextToBool(elem.Text(), false); },
            [](XmlElem& elem, bool value) { elem.SetText(BoolText(value)); })
        .Property(
            "property FloatValue: Extended", [](XmlElem& elem) { return TextToReal(elem.Text()); },
            [](XmlElem& elem, double value) { elem.SetText(script::RealToText(value)); })
        .Property("property Value: string", &XmlElem::Text, &XmlElem::SetText)
        .Property("property ChildsCount: Integer", &XmlElem::ChildsCount)
        .Property("property Items: TJvSimpleXMLElems", &XmlElem::Items)
        .Property("property Properties: TJvSimpleXMLProps", &XmlElem::Properties);
}

void AddDocumentMembers(script::ScriptLibrary& library, std::shared_ptr<const script::ScriptFileAccess> files)
{
    ClassMembers<XmlDocument>(library, "TJvSimpleXML")
        .Constructor("constructor Create(AOwner: TComponent)",
                     [](const Value&) { return std::make_shared<XmlDocument>(); })
        .Method("procedure LoadFromFile(const FileName: string)",
                [files](XmlDocument& document, const std::string& fileName) {
                    const auto bytes = files ? files->ReadFile(fileName) : std::nullopt;
                    if (!bytes) {
                        throw script::ScriptException("Cannot open file \"" + fileName + "\"", "EFOpenError");
                    }
                    document.LoadFromString(*bytes);
                })
        .Method("procedure LoadFromString(const Value: string)", &XmlDocument::LoadFromString)
        .Method("procedure SaveToFile(FileName: string)",
                [files](XmlDocument& document, const std::string& fileName) {
                    if (!files || !files->WriteFile(fileName, document.SaveToString())) {
                        throw script::ScriptException("Cannot create file \"" + fileName + "\"",
                                                      "EFCreateError");
                    }
                })
        .Method("function SaveToString: string", &XmlDocument::SaveToString)
        .Property("property Root: TJvSimpleXMLElem", &XmlDocument::Root, &XmlDocument::SetRoot)
        .Property("property Options: TJvSimpleXMLOptions", &XmlDocument::Options, &XmlDocument::SetOptions);
}

} // namespace

void AddWeatherXmlClasses(script::ScriptLibrary& library,
                          std::shared_ptr<const script::ScriptFileAccess> files)
{
    AddOptionTypes(library);
    DeclareClasses(library);
    AddPropsMembers(library);
    AddElemsMembers(library);
    AddElemMembers(library);
    AddDocumentMembers(library, std::move(files));
}

} // namespace almanest
