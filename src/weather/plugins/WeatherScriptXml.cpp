// The simple XML classes of weather plug-in scripts.
#include "weather/plugins/WeatherScriptXml.h"

#include "foundation/script/ScriptBinding.h"
#include "foundation/text/TextEncoding.h"
#include "weather/plugins/WeatherXmlObjects.h"

#include <mutex>
#include <new>

namespace almanest {

using script::BindClass;
using script::ClassMembers;
using script::Value;
using namespace weatherxml;

namespace {

// Registers XML classes with a script library, tying Pascal-style declarations to C++ members or
// small lambdas. Option types and classes go in first, then the members, whose signatures name
// those types and one another. Script calls land on light objects that refer to nodes of a shared
// document, so an element, its child list and its attribute list act on the same data. Integers,
// Booleans and reals are turned into text here, because the objects store text. File contents pass
// through the file access handed in, and pugixml's memory functions are replaced before anything
// is registered.
void AddOptionTypes(script::ScriptLibrary& library)
{
    // The names stand in the same order as the enumerators of XmlOption, which the objects use as
    // bit positions when they test an option. Reordering one list without the other would make a
    // script switch on a different option.
    library.AddEnum("TJvSimpleXMLOption",
                    {"sxoAutoCreate", "sxoAutoIndent", "sxoAutoEncodeValue", "sxoAutoEncodeEntity"});
    library.AddSetType("TJvSimpleXMLOptions", "TJvSimpleXMLOption");
}

void DeclareClasses(script::ScriptLibrary& library)
{
    // The classes are declared without members first, because the member signatures refer to each
    // other in circles: an element returns its lists, and the lists return elements.
    BindClass<XmlProps>(library, "TJvSimpleXMLProps", "TObject");
    BindClass<XmlProp>(library, "TJvSimpleXMLProp", "TObject");
    BindClass<XmlElems>(library, "TJvSimpleXMLElems", "TObject");
    BindClass<XmlElem>(library, "TJvSimpleXMLElem", "TObject");
    // Derived from TJvSimpleXMLElem and given no members of its own below, so whatever is
    // registered for the base class has to serve this one too.
    BindClass<XmlElemClassic>(library, "TJvSimpleXMLElemClassic", "TJvSimpleXMLElem");
    BindClass<XmlDocument>(library, "TJvSimpleXML", "TComponent");
}

void AddPropsMembers(script::ScriptLibrary& library)
{
    // A list created by a script is another view of the parent element, not an empty container: it
    // copies the parent's reference, so Add writes an attribute straight onto that element. The
    // script's Value function is bound to Text, which does the lookup by name.
    ClassMembers<XmlProps>(library, "TJvSimpleXMLProps")
        .Constructor("constructor Create(Parent: TJvSimpleXMLElem)",
                     [](XmlElem& parent) { return std::make_shared<XmlProps>(parent.Ref()); })
        .Method("function Add(const Name, Value: string): TJvSimpleXMLProp", &XmlProps::Add)
        .Method("function AddInt(const Name: string; const Value: integer): TJvSimpleXMLProp",
                [](XmlProps& props, const std::string& name, int value) {
                    // Stored as decimal text, so 5 becomes "5" and IntValue reads it back as 5.
                    return props.Add(name, std::to_string(value));
                })
        .Method("function AddBool(const Name: string; const Value: Boolean): TJvSimpleXMLProp",
                [](XmlProps& props, const std::string& name, bool value) {
                    // Stored as "True" or "False", the spelling that TextToBool accepts whatever
                    // the case.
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

    // No constructor is registered, so scripts obtain attributes from a list. The typed properties
    // convert the text at each access and treat unreadable text differently: for "abc", IntValue
    // gives -1, BoolValue gives False and FloatValue raises EConvertError. FullName and Name
    // return the same string.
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
    // AddElem and AddFirst insert a copy and return it. A script that goes on changing the element
    // it passed in will not see those changes in the list; it has to work with the returned
    // element. The flag given to AddCopy chooses the place: false appends, true puts the copy in
    // front.
    ClassMembers<XmlElems>(library, "TJvSimpleXMLElems")
        .Constructor("constructor Create(Parent: TJvSimpleXMLElem)",
                     [](XmlElem& parent) { return std::make_shared<XmlElems>(parent.Ref()); })
        .Method("function Add(const Name: string): TJvSimpleXMLElemClassic", &XmlElems::Add)
        .Method("function AddStr(const Name, Value: string): TJvSimpleXMLElemClassic", &XmlElems::AddStr)
        .Method("function AddInt(const Name: string; const Value: integer): TJvSimpleXMLElemClassic",
                [](XmlElems& elems, const std::string& name, int value) {
                    // Goes through AddStr, so the number becomes the text of a new child element,
                    // not an attribute.
                    return elems.AddStr(name, std::to_string(value));
                })
        .Method("function AddBool(const Name: string; const Value: Boolean): TJvSimpleXMLElemClassic",
                [](XmlElems& elems, const std::string& name, bool value) {
                    // A new child whose text is "True" or "False", which BoolValue of this list
                    // can read back.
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
    // The constructor takes its owner as a pointer rather than a reference because NewElement also
    // accepts none. Assigning SimpleXML does not move the element to another document; it loads
    // the assigned document's content into the one the element came from. The typed properties
    // convert the element's text with the same rules as those of an attribute.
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
    // The owner argument is ignored; the lifetime of a document rests on its shared pointer alone.
    // The load and save lambdas each capture their own copy of the file access pointer, which
    // keeps the access alive for as long as the members are registered.
    ClassMembers<XmlDocument>(library, "TJvSimpleXML")
        .Constructor("constructor Create(AOwner: TComponent)",
                     [](const Value&) { return std::make_shared<XmlDocument>(); })
        .Method("procedure LoadFromFile(const FileName: string)",
                [files](XmlDocument& document, const std::string& fileName) {
                    // Without a file access the result is empty, so the script gets the same
                    // EFOpenError as for a file that cannot be read.
                    const auto bytes = files ? files->ReadFile(fileName) : std::nullopt;
                    if (!bytes) {
                        // Raised before the document is touched, so its previous content stays in
                        // place.
                        throw script::ScriptException("Cannot open file \"" + fileName + "\"", "EFOpenError");
                    }
                    // A file that is valid UTF-8 is read as UTF-8; any other as GBK, as scripts write them.
                    document.LoadFromString(IsValidUtf8(*bytes) ? Utf8ToGb18030(*bytes) : *bytes);
                })
        .Method("procedure LoadFromString(const Value: string)", &XmlDocument::LoadFromString)
        .Method("procedure SaveToFile(FileName: string)",
                [files](XmlDocument& document, const std::string& fileName) {
                    // The bytes are written as SaveToString returns them, in the encoding of
                    // script strings and without conversion to UTF-8. A document with no root
                    // element gives an empty string. When there is no file access, the text is not
                    // even produced.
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

namespace {

// Has the signature pugixml expects of an allocation function.
void* XmlAllocate(std::size_t size)
{
    // The nothrow form returns null on failure, which pugixml checks for: a parse then reports an
    // out-of-memory status. An exception would instead pass through the library in the middle of
    // its work.
    return ::operator new(size, std::nothrow);
}

// Must stay the counterpart of XmlAllocate: a block taken from operator new has to go back through
// operator delete.
void XmlRelease(void* block)
{
    ::operator delete(block);
}

} // namespace

void AddWeatherXmlClasses(script::ScriptLibrary& library,
                          std::shared_ptr<const script::ScriptFileAccess> files)
{
    // Documents take their memory through operator new, so that it counts against a script run's budget.
    static std::once_flag allocatorSet;
    // pugixml keeps these two functions in global variables, so one call serves the whole process,
    // and call_once keeps threads that register classes at the same time from writing them
    // together.
    std::call_once(allocatorSet, [] { pugi::set_memory_management_functions(XmlAllocate, XmlRelease); });
    // The order matters for the signatures: Options names the set type, and members name classes
    // other than their own, so types and classes come before the members.
    AddOptionTypes(library);
    DeclareClasses(library);
    AddPropsMembers(library);
    AddElemsMembers(library);
    AddElemMembers(library);
    // Only documents touch files, so the pointer can be moved into this last call.
    AddDocumentMembers(library, std::move(files));
}

} // namespace almanest
