// The objects behind the simple XML classes of weather plug-in scripts: a pugixml document and references
// into it for elements, element lists, attributes and attribute lists. Names are looked up without regard
// to ASCII case. Removed nodes are kept in the document, hidden, and a reload counts up a generation, so an
// object whose node is gone raises a script error instead of touching freed memory.
#pragma once

#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptValue.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/threads/WorkBudget.h"

#include <algorithm>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace almanest::weatherxml {

using script::ScriptObject;
using script::ScriptSet;
using script::ThrowScriptError;

// Wraps a pugixml tree in small script objects that hold references instead of data. A document
// owns a shared state, and elements and lists carry an XmlRef to it, which is checked each time a
// node is needed. Lookups and changes go straight to the tree, so several objects for one node
// agree with each other. Removing an element moves its node to a hidden holder, and loading a
// document resets the state, after which older references raise a script error. Options sit in the
// state as bits numbered by this enum, so they reach the lists and elements of that document.
enum XmlOption { sxoAutoCreate = 0, sxoAutoIndent, sxoAutoEncodeValue, sxoAutoEncodeEntity };

// One pugixml document. Removed nodes are moved under a hidden holder instead of being freed, and a reload
// counts up the generation, so that objects of older nodes can tell they are stale.
struct XmlDocState {
    pugi::xml_document doc;
    // Null until the first removal. The holder is itself an element at the top level of doc, which
    // is why Root has to skip it.
    pugi::xml_node removed;
    // Copied into an XmlRef when it is made; a difference later means the node was freed by a
    // reset.
    unsigned long generation = 0;
    // Reset leaves the options alone, so those a script sets before loading still apply
    // afterwards.
    ScriptSet options;

    pugi::xml_node RemovedHolder()
    {
        if (!removed) {
            removed = doc.append_child(pugi::node_element);
        }
        return removed;
    }
    // Moving keeps the node's memory valid, along with everything below it, so an old handle can
    // still be followed upwards to the holder. The memory is given back by Reset or when the state
    // is destroyed. pugixml moves nodes within one document only.
    void Remove(pugi::xml_node node) { RemovedHolder().append_move(node); }
    // The first top-level element other than the holder, or a null node for a document that has
    // none.
    pugi::xml_node Root()
    {
        for (pugi::xml_node child : doc.children()) {
            if (child.type() == pugi::node_element && child != removed) {
                return child;
            }
        }
        return {};
    }
    // These steps belong together: freeing the tree also frees the holder, so its handle must be
    // cleared, and the new generation stops older references from reaching freed nodes.
    void Reset()
    {
        doc.reset();
        removed = {};
        ++generation;
    }
};

// A node of a document as long as it is still part of it.
struct XmlRef {
    // Shared ownership keeps the tree alive while any reference exists, even after the script has
    // let go of the document object.
    std::shared_ptr<XmlDocState> state;
    pugi::xml_node node;
    unsigned long generation = 0;

    XmlRef() = default;
    // The generation is read through the member state, because owner has already been moved from.
    // This relies on state being declared before generation, and on owner not being null.
    XmlRef(std::shared_ptr<XmlDocState> owner, pugi::xml_node n)
        : state(std::move(owner)), node(n), generation(state->generation)
    {
    }
    pugi::xml_node Node() const
    {
        // The order of the tests matters: the generation is compared before IsRemoved follows
        // parent links, since after a reset the node's memory is gone.
        if (!state || !node || generation != state->generation || IsRemoved()) {
            ThrowScriptError("The XML element no longer exists");
        }
        return node;
    }

private:
    bool IsRemoved() const
    {
        // Walks up to the top, so descendants of a removed element count as removed too: with b of
        // a/b/c removed, c leads to b and then to the holder. While there is no holder the loop
        // ends without a match, as it stops before up becomes null.
        for (pugi::xml_node up = node; up; up = up.parent()) {
            if (up == state->removed) {
                return true;
            }
        }
        return false;
    }
};

// Delphi's reading of a Boolean text: "True"/"False" in any case, or a number (0 is false).
bool TextToBool(const std::string& text, bool defaultValue);
const char* BoolText(bool value);
// The number of a text; -1 when it is none.
int TextToIntOrBad(const std::string& text);
// Raises a script error for a text that is no number.
double TextToReal(const std::string& text);
bool SameName(const char* a, const std::string& b);
std::string NodeText(pugi::xml_node node);
// Parses UTF-8 or GBK text; raises a script error for text that is no XML.
void ParseInto(pugi::xml_document& target, const std::string& text);
std::string Serialize(pugi::xml_node node, bool indent);
std::vector<pugi::xml_node> ElementChildren(pugi::xml_node node);

// Declared ahead because the classes below refer to one another through pointers.
class XmlDocument;
class XmlElem;
class XmlElems;
class XmlProps;

// One attribute, kept as a pugixml handle together with a reference to its element. Reads and
// writes go through Attr, so the attribute is looked up again on each access.
class XmlProp : public ScriptObject {
public:
    XmlProp(XmlRef owner, pugi::xml_attribute attribute) : owner_(std::move(owner)), attribute_(attribute) {}
    pugi::xml_attribute Attr() const
    {
        // Raises if the element itself is gone. The stored handle is then only compared with the
        // element's present attributes and not read, because removing an attribute frees it at
        // once; there is no hidden holder as there is for nodes.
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
    // Changes only what Parent returns; the attribute stays on its element.
    void SetParent(std::shared_ptr<XmlProps> parent) { parent_ = std::move(parent); }
    const XmlRef& Owner() const { return owner_; }

private:
    XmlRef owner_;
    pugi::xml_attribute attribute_;
    // Null until a script sets it; Parent then builds a list over the owning element instead.
    std::shared_ptr<XmlProps> parent_;
};

// A view of one element's attributes. It stores none itself, so changes made through another list
// or through the element show up at the next call.
class XmlProps : public ScriptObject {
public:
    explicit XmlProps(XmlRef owner) : owner_(std::move(owner)) {}
    // Copies the handles in document order, which gives attributes the index that Item and Delete
    // use.
    std::vector<pugi::xml_attribute> All() const
    {
        std::vector<pugi::xml_attribute> all;
        for (pugi::xml_attribute a : owner_.Node().attributes()) {
            all.push_back(a);
        }
        return all;
    }
    // Compares names here because pugixml's own lookup is case-sensitive. If several names match,
    // the first in document order wins; a null handle means none did.
    pugi::xml_attribute Find(const std::string& name) const
    {
        for (pugi::xml_attribute a : owner_.Node().attributes()) {
            if (SameName(a.name(), name)) {
                return a;
            }
        }
        return {};
    }
    // A null handle becomes a null pointer, which is how a failed lookup reaches the script.
    std::shared_ptr<XmlProp> Wrap(pugi::xml_attribute a) const
    {
        return a ? std::make_shared<XmlProp>(owner_, a) : nullptr;
    }
    std::shared_ptr<XmlProp> Add(const std::string& name, const std::string& value)
    {
        // Appends without looking for an existing name. After adding "a" twice there are two
        // attributes, and Find returns the older one.
        pugi::xml_attribute a = owner_.Node().append_attribute(name.c_str());
        a.set_value(value.c_str());
        return Wrap(a);
    }
    // Frees the attributes, so script objects still holding one raise an error when used.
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
        // Negative values are refused before the cast to an unsigned type below. With three
        // attributes, 0 to 2 are accepted and 3 raises EListError.
        if (index < 0 || index >= static_cast<int>(all.size())) {
            ThrowScriptError("List index out of bounds (" + std::to_string(index) + ")", "EListError");
        }
        owner_.Node().remove_attribute(all[static_cast<std::size_t>(index)]);
    }
    // Removes the first match only; a name that is not there is no error, unlike a bad index in
    // Delete.
    void DeleteByName(const std::string& name)
    {
        if (pugi::xml_attribute a = Find(name)) {
            owner_.Node().remove_attribute(a);
        }
    }
    std::string Text(const std::string& name, const std::string& defaultValue) const
    {
        pugi::xml_attribute a = Find(name);
        // The default stands in for a missing attribute only; one that is present but empty gives
        // an empty string.
        return a ? std::string(a.value()) : defaultValue;
    }
    int IntValue(const std::string& name, int defaultValue) const
    {
        pugi::xml_attribute a = Find(name);
        // The default applies only when the attribute is missing. With a="x", IntValue("a", 5)
        // gives -1, not 5.
        return a ? TextToIntOrBad(a.value()) : defaultValue;
    }
    bool BoolValue(const std::string& name, bool defaultValue) const
    {
        pugi::xml_attribute a = Find(name);
        // Here the default also covers text that is neither a Boolean nor a number, unlike in
        // IntValue.
        return a ? TextToBool(a.value(), defaultValue) : defaultValue;
    }
    // An index out of range gives null, where Delete raises an error.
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
        // With sxoAutoCreate set, merely reading a missing name adds an empty attribute to the
        // element. Find has already checked the reference, so state is not null here.
        return owner_.state->options.test(sxoAutoCreate) ? Add(name, "") : nullptr;
    }
    int Count() const { return static_cast<int>(All().size()); }
    const XmlRef& Owner() const { return owner_; }

private:
    XmlRef owner_;
};

// One element of a tree. Copies of its reference go to the lists it returns, so they work on this
// same node.
class XmlElem : public ScriptObject {
public:
    explicit XmlElem(XmlRef ref) : ref_(std::move(ref)) {}
    // A new element of its own document.
    static XmlRef NewStandalone(const std::string& name)
    {
        // The returned reference is the sole owner of this new document, which lives as long as
        // some object still refers to it.
        auto state = std::make_shared<XmlDocState>();
        return XmlRef(state, state->doc.append_child(name.c_str()));
    }
    pugi::xml_node Node() const { return ref_.Node(); }
    const XmlRef& Ref() const { return ref_; }

    void LoadFromString(const std::string& text)
    {
        // Parsed into a separate document first, so a syntax error leaves this element as it was.
        pugi::xml_document parsed;
        ParseInto(parsed, text);
        Clear();
        pugi::xml_node node = Node();
        if (pugi::xml_node root = parsed.document_element()) {
            // The element takes over the parsed root instead of receiving it as a child: loading
            // <a x="1"><b/></a> renames it to a, with attribute x and child b.
            node.set_name(root.name());
            for (pugi::xml_attribute a : root.attributes()) {
                node.append_attribute(a.name()).set_value(a.value());
            }
            for (pugi::xml_node child : root.children()) {
                // Copied, since pugixml cannot move nodes between documents.
                node.append_copy(child);
            }
        }
    }
    std::string SaveToString() const { return Serialize(Node(), ref_.state->options.test(sxoAutoIndent)); }
    // Keeps the element and its name. Attributes are freed, while children, text included, go to
    // the hidden holder; each pass takes away the first one, which is what ends the loops.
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
    // Replaces the first text child or appends one, and leaves child elements alone: setting "y"
    // on <a>x<b/></a> gives <a>y<b/></a>.
    void SetText(const std::string& value) { Node().text().set(value.c_str()); }
    std::shared_ptr<XmlElem> Parent() const;
    // Affects only what Parent returns; the node is not moved in the tree.
    void SetParent(std::shared_ptr<XmlElem> parent) { parent_ = std::move(parent); }
    int ChildsCount() const;
    // A new list object per call, so a parent set on one returned list is unknown to the next.
    std::shared_ptr<XmlElems> Items() const { return std::make_shared<XmlElems>(ref_); }
    std::shared_ptr<XmlProps> Properties() const { return std::make_shared<XmlProps>(ref_); }
    // Null for elements that were not obtained through a document's Root, as only that method sets
    // the link, and null once the document is gone.
    std::shared_ptr<XmlDocument> SimpleXML() const { return document_.lock(); }
    void SetDocument(const std::weak_ptr<XmlDocument>& document) { document_ = document; }
    void AssignDocument(const std::shared_ptr<XmlDocument>& source);

private:
    XmlRef ref_;
    std::shared_ptr<XmlElem> parent_;
    // Weak because a document can hold this very element as its root_; strong pointers both ways
    // would keep the two alive forever.
    std::weak_ptr<XmlDocument> document_;
};

// The element classes scripts create; a class of its own so that objects show their script class.
class XmlElemClassic : public XmlElem {
public:
    using XmlElem::XmlElem;
};

// A view of an element's child elements, read from the tree at each call. Text nodes are skipped
// by lookups, indexes and the count.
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
    // A parent set by the script takes the place of the element the list was made for, both in
    // lookups and when adding children.
    pugi::xml_node ParentNode() const { return parent_ ? parent_->Node() : owner_.Node(); }
    std::shared_ptr<XmlElemClassic> Add(const std::string& name)
    {
        return Wrap(ParentNode().append_child(name.c_str()));
    }
    std::shared_ptr<XmlElemClassic> AddStr(const std::string& name, const std::string& value)
    {
        pugi::xml_node node = ParentNode().append_child(name.c_str());
        // Creates the text node below the new element; the value is not kept on the element
        // itself.
        node.text().set(value.c_str());
        return Wrap(node);
    }
    std::shared_ptr<XmlElem> AddCopy(XmlElem& element, bool first)
    {
        pugi::xml_node source = element.Node();
        pugi::xml_node parent = ParentNode();
        // A deep copy, which also works for a source from another document, such as an element a
        // script has just created. The source is left where it is.
        return Wrap(first ? parent.prepend_copy(source) : parent.append_copy(source));
    }
    std::shared_ptr<XmlElemClassic> AddFirstElemClassic(const std::string& name)
    {
        return Wrap(ParentNode().prepend_child(name.c_str()));
    }
    void Clear()
    {
        // Runs over a snapshot, because a removed child's next sibling would be looked up in the
        // holder. The parent's own text and attributes stay, unlike in XmlElem::Clear.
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
        // The index counts elements only: in <a>x<b/><c/></a>, 0 is b.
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
        // As with attributes, the default is for a missing child; a child whose text is no number
        // gives -1.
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
            // A work budget error raised here leaves the tree unchanged, as only the list of
            // handles is being sorted. Children are moved once the order is complete.
            CheckWorkBudget();
            // Compares lower-cased names, and the stable sort keeps equal ones in their present
            // order: B, a, b becomes a, B, b.
            return AsciiLowerCase(a.name()) < AsciiLowerCase(b.name());
        });
        pugi::xml_node parent = ParentNode();
        for (pugi::xml_node child : all) {
            // Moving each element to the end in turn yields the sorted order; text nodes are not
            // moved and so end up in front.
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
        // With sxoAutoCreate set, asking for a missing name appends an empty element, so a lookup
        // can change the document.
        return owner_.state->options.test(sxoAutoCreate) ? Add(name) : nullptr;
    }
    // Walks the children anew at each call, so the number follows changes a script makes inside a
    // loop.
    int Count() const { return static_cast<int>(ElementChildren(ParentNode()).size()); }

private:
    XmlRef owner_;
    std::shared_ptr<XmlElem> parent_;
};

// Owns the state that elements and lists share. It derives from enable_shared_from_this so that
// Root can give its element a link back to the document.
class XmlDocument : public ScriptObject, public std::enable_shared_from_this<XmlDocument> {
public:
    XmlDocument() : state_(std::make_shared<XmlDocState>()) {}
    void LoadFromString(const std::string& text)
    {
        pugi::xml_document parsed;
        // A parse error leaves the document, its root and existing references untouched, because
        // nothing is reset until parsing has succeeded.
        ParseInto(parsed, text);
        state_->Reset();
        for (pugi::xml_node child : parsed.children()) {
            state_->doc.append_copy(child);
        }
        // Drops an element set through SetRoot, so that Root returns the content just loaded.
        root_ = nullptr;
    }
    std::string SaveToString() const
    {
        pugi::xml_node root = state_->Root();
        // Gives an empty string when there is no root element; unlike Root, it does not create
        // one.
        return root ? Serialize(root, state_->options.test(sxoAutoIndent)) : std::string();
    }
    std::shared_ptr<XmlElem> Root()
    {
        if (root_) {
            return root_;
        }
        pugi::xml_node root = state_->Root();
        if (!root) {
            // Reading the root of an empty document creates an unnamed element, so a script can
            // build a tree without loading one first.
            root = state_->doc.prepend_child(pugi::node_element);
        }
        // A new object per call, though all of them act on the same node.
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
            // Goes through text, so the two documents share no nodes, and this one keeps its own
            // options. A source without a root gives empty text, which raises a parse error.
            // Assigning a document to itself is skipped, which keeps existing element objects
            // valid.
            LoadFromString(source.SaveToString());
        }
    }

private:
    std::shared_ptr<XmlDocState> state_;
    std::shared_ptr<XmlElem> root_;
};

// A new element of its own document, its parent the owner given (none: nil).
std::shared_ptr<XmlElemClassic> NewElement(const std::shared_ptr<XmlElem>& owner);

} // namespace almanest::weatherxml
