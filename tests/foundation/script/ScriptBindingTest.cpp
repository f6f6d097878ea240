// Tests of the typed host binding: routines with value, var and default parameters, classes with methods,
// properties, indexed and default indexed properties and constructors, nil objects, `with`, and the freeing
// of the objects a script creates.
#include "foundation/script/ScriptBinding.h"

#include "ScriptTestSupport.h"
#include "foundation/script/ScriptCompiler.h"
#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptStandardLibrary.h"
#include "foundation/script/ScriptStringList.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace almanest::script {
namespace {

using testing::RunScript;

// A host class as the XML and string list bindings will have: items, named values and a child object.
class Bag : public ScriptObject {
public:
    // Counts the living bags, so that a test can tell whether a script's objects were destroyed,
    // including children that only another bag holds.
    Bag() { ++alive; }
    ~Bag() override { --alive; }
    static inline int alive = 0;

    std::vector<std::string> items;
    std::map<std::string, std::string> values;
    std::shared_ptr<Bag> child;
};

// Unrelated to Bag, for the cases where a class check has to fail.
class Other : public ScriptObject {};

std::unique_ptr<ScriptLibrary> MakeLibrary()
{
    auto library = std::make_unique<ScriptLibrary>();
    // The run is not part of the script declaration; the binding supplies it. Script text is
    // converted from GB18030 so that the log can be compared with the UTF-8 literals below.
    BindRoutine(*library, "procedure Print(const V: Variant)",
                [](ScriptRun& run, const Value& value) { run.Log(Gb18030ToUtf8(value.ToString())); });
    BindRoutine(*library, "procedure Split(const S: string; var Head: string; var Tail: string)",
                [](const std::string& s, std::string& head, std::string& tail) {
                    // Without an equals sign the whole text becomes the head. The tail needs its
                    // own check, because npos + 1 wraps to 0 and would return the whole text
                    // again.
                    const std::size_t equals = s.find('=');
                    head = s.substr(0, equals);
                    tail = equals == std::string::npos ? "" : s.substr(equals + 1);
                });
    // The default stands in the declaration, as a lambda cannot carry one: a call without
    // arguments gets 21 and returns 42.
    BindRoutine(*library, "function Twice(N: Integer = 21): Integer", [](int n) { return 2 * n; });
    BindRoutine(*library, "function IsBlankText(const S: string): Boolean",
                [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; });
    BindRoutine(*library, "procedure Bump(var N: Integer; Step: Integer = 1)",
                [](int& n, int step) { n += step; });
    BindClass<Other>(*library, "TOther", "TObject").Constructor("constructor Create", [] {
        return std::make_shared<Other>();
    });
    // TBag is registered in two stages. The class and its descendant must be known before a
    // declaration names them, as BagSize does with TBag and MakeItem with TBagItem. Since both
    // share one C++ type, a result's script class has to come from the declaration.
    BindClass<Bag>(*library, "TBag", "TObject");
    // A descendant without members of its own, over the same C++ type.
    library->AddClass("TBagItem", "TBag", std::type_index(typeid(Bag)));
    // The parameter is a pointer so that nil can arrive as null; -1 tells it apart from an empty
    // bag, which gives 0.
    BindRoutine(*library, "function BagSize(B: TBag): Integer",
                [](const Bag* bag) { return bag ? static_cast<int>(bag->items.size()) : -1; });
    // Child and Count have no setter and are therefore read-only. Items goes through at(), which
    // throws for an index out of range, while reading an unknown name from Values adds an empty
    // entry.
    ClassMembers<Bag>(*library, "TBag")
        .Constructor("constructor Create", [] { return std::make_shared<Bag>(); })
        .Method("procedure Add(const S: string)",
                [](Bag& bag, const std::string& s) { bag.items.push_back(s); })
        .Method("function Find(const S: string; var Index: Integer): Boolean",
                [](Bag& bag, const std::string& s, int& index) {
                    for (std::size_t i = 0; i < bag.items.size(); ++i) {
                        if (bag.items[i] == s) {
                            // Written only on a match, so after a failed search the script's
                            // variable keeps its value.
                            index = static_cast<int>(i);
                            return true;
                        }
                    }
                    return false;
                })
        .Method("function MakeChild: TBag",
                [](Bag& bag) {
                    // The bag and the caller share the new child, so what a script adds to the
                    // result can be read back through Child. Another call replaces the child.
                    bag.child = std::make_shared<Bag>();
                    return bag.child;
                })
        .Property("property Child: TBag", [](Bag& bag) { return bag.child; })
        .Method("function MakeItem: TBagItem", [](Bag&) { return std::make_shared<Bag>(); })
        .Property("property Count: Integer", [](Bag& bag) { return static_cast<int>(bag.items.size()); })
        .Property(
            "property Items[Index: Integer]: string; default",
            [](Bag& bag, int index) { return bag.items.at(index); },
            [](Bag& bag, int index, const std::string& s) { bag.items.at(index) = s; })
        .Property(
            "property Values[const Name: string]: string",
            [](Bag& bag, const std::string& name) { return bag.values[name]; },
            [](Bag& bag, const std::string& name, const std::string& value) { bag.values[name] = value; });
    return library;
}

const ScriptLibrary& Library()
{
    // Built on first use and shared by the tests that only read it; tests that register something
    // make their own library.
    static const std::unique_ptr<ScriptLibrary> library = MakeLibrary();
    return *library;
}

struct BindingCase {
    // Becomes part of the test's name, so GoogleTest accepts only letters, digits and underscores
    // and needs each one to be unique.
    const char* name;
    std::string source;
    std::string printed;
};

class BindingTest : public ::testing::TestWithParam<BindingCase> {};

TEST_P(BindingTest, Prints)
{
    EXPECT_EQ(RunScript(GetParam().source, Library()), GetParam().printed);
    // Checked after every script, also those that leave out Free: no bag, nested or not, may
    // outlive the run.
    EXPECT_EQ(Bag::alive, 0);
}

// Printed values are joined by spaces. In the first case n starts at 0, and steps of 1 and 5 make
// 6. In the `with` case the bag's Count hides the variable of the same name: it prints 1, then 2
// after the second Add through the Variant, and the variable's 7 only outside the block. Errors
// caught by a script's own try, such as assigning to Count or naming an unknown member, arise
// while it runs, so those scripts must still compile.
INSTANTIATE_TEST_SUITE_P(
    Cases, BindingTest,
    ::testing::Values(
        BindingCase{"VarParametersAreWrittenBack",
                    "var h, t: string; n: Integer; begin Split('晴=多云', h, t); Print(h); Print(t); "
                    "Bump(n); Bump(n, 5); Print(n) end.",
                    "晴 多云 6"},
        BindingCase{"DefaultParameters", "begin Print(Twice); Print(Twice(2)) end.", "42 4"},
        BindingCase{"BooleanResults",
                    "begin if IsBlankText('  ') then Print('blank'); Print(IsBlankText('x')) end.",
                    "blank False"},
        BindingCase{"NilObjectArgument", "begin Print(BagSize(nil)) end.", "-1"},
        BindingCase{
            "MethodsAndProperties",
            "var B: TBag; i: Integer; begin B := TBag.Create; B.Add('a'); B.Add('b'); Print(B.Count); "
            "Print(B.Find('b', i)); Print(i); Print(BagSize(B)); B.Free end.",
            "2 True 1 2"},
        BindingCase{"IndexedAndDefaultProperties",
                    "var B: TBag; begin B := TBag.Create; B.Add('a'); B[0] := 'x'; Print(B[0]); "
                    "B.Items[0] := B.Items[0] + 'y'; Print(B.Items[0]); B.Values['k'] := 'v'; "
                    "Print(B.Values['k']) end.",
                    "x xy v"},
        BindingCase{"ChainsAndNilResults",
                    "var B: TBag; begin B := TBag.Create; Print(B.Child = nil); B.MakeChild.Add('c'); "
                    "Print(B.Child[0]); Print(B.Child.Count) end.",
                    "True c 1"},
        BindingCase{"WithOnKnownAndVariantObjects",
                    "var B: TBag; V: Variant; Count: Integer; begin B := TBag.Create; Count := 7;\n"
                    "with B do begin Add('p'); Values['k'] := 'w'; Print(Count) end; V := B;\n"
                    "with V do begin Add('q'); Print(Count); Print(Values['k']) end; Print(Count) end.",
                    "1 2 w 7"},
        BindingCase{
            "ObjectsAreFreedAtTheEndWithoutFree",
            "var i: Integer; B: TBag; begin for i := 1 to 10 do begin B := TBag.Create; B.MakeChild end end.",
            ""},
        BindingCase{
            "DoubleFreeIsHarmless",
            "var B, C: TBag; begin B := TBag.Create; C := B; B.Free; C.Free; B.Free; Print('ok') end.", "ok"},
        BindingCase{
            "UseAfterFreeIsAScriptError",
            "var B: TBag; begin B := TBag.Create; B.Free; try B.Add('x') except Print('caught') end end.",
            "caught"},
        BindingCase{"WrongClassArgument",
                    "begin try BagSize(TOther.Create) except on E: Exception do Print(E.Message) end end.",
                    "Incompatible types: 'TBag' and 'TOther'"},
        BindingCase{"DescendantSharingTheHostType",
                    "var B: TBag; I: TBagItem; begin B := TBag.Create; I := B.MakeItem; Print(I.ClassName); "
                    "Print(I is TBagItem); Print(B is TBagItem) end.",
                    "TBagItem True False"},
        BindingCase{"IsAndClassName",
                    "var O: TObject; begin O := TBag.Create; Print(O is TBag); Print(O is TOther); "
                    "Print(O.ClassName) end.",
                    "True False TBag"},
        BindingCase{"ReadOnlyPropertyAndUnknownMember",
                    "var B: TBag; begin B := TBag.Create; try B.Count := 1 except on E: Exception do "
                    "Print(E.Message) end; "
                    "try B.Nothing except on E: Exception do Print(E.Message) end end.",
                    "Cannot assign to a read-only property Undeclared identifier: 'Nothing'"}),
    [](const ::testing::TestParamInfo<BindingCase>& info) { return std::string(info.param.name); });

TEST(ScriptBindingRegistrationTest, DeclarationMustMatchTheFunction)
{
    ScriptLibrary library;
    // One parameter is declared but the function takes two. The mismatch has to surface on
    // registration, before any script runs.
    EXPECT_THROW(BindRoutine(library, "function F(A: Integer): Integer", [](int a, int b) { return a + b; }),
                 std::logic_error);
    // A function that changes its argument needs a var parameter, otherwise the change would not
    // reach the script.
    EXPECT_THROW(BindRoutine(library, "procedure G(A: string)", [](std::string& a) { a.clear(); }),
                 std::logic_error);
    EXPECT_THROW(BindRoutine(library, "procedure H(A: TUnknown)", [](const Value&) {}), std::logic_error);
    // True cannot be taken as a routine name, even though the signature itself matches.
    EXPECT_THROW(BindRoutine(library, "procedure True", [] {}), std::logic_error);
}

TEST(ScriptBindingRegistrationTest, OldStyleDeclarationsWithStringListsAndSets)
{
    ScriptLibrary library;
    // Must come first: the declarations below name TStrings, and the script uses TStringList and
    // ShowMessage.
    AddStandardLibrary(library);
    // The list is filled in place through the reference, without var, and the script may pass a
    // TStringList where TStrings is declared.
    BindRoutine(library, "procedure StrToStrings(s:string; aLst:TStrings; Sep:string=';')",
                [](const std::string& s, ScriptStringList& list, const std::string& separator) {
                    StrToStrings(s, list.Lines(), separator);
                });
    BindRoutine(library, "function StringsToStr(const aStrings:TStrings; Sep:string=';'):string",
                [](const ScriptStringList& list, const std::string& separator) {
                    return StringsToStr(list.Lines(), separator);
                });
    // The order matters: the set type is built on the enum, and Bits names the set type.
    library.AddEnum("TOption", {"opFirst", "opSecond"});
    library.AddSetType("TOptions", "TOption");
    // Each member is the bit at its position in the enum, so opSecond alone gives 2 and both
    // together would give 3.
    BindRoutine(library, "function Bits(Options: TOptions): integer",
                [](const ScriptSet& options) { return static_cast<int>(options.to_ulong()); });
    EXPECT_EQ(
        RunScript(
            "var L: TStringList; begin L := TStringList.Create; StrToStrings('晴;多云', L); "
            "ShowMessage(L.Count); ShowMessage(StringsToStr(L, ',')); ShowMessage(Bits([opSecond])) end.",
            library),
        "2 晴,多云 2");
}

TEST(ScriptBindingRegistrationTest, CompileChecksHostArguments)
{
    // A literal cannot receive the value of a var parameter, so the second and third arguments are
    // rejected.
    EXPECT_THROW(CompileScript("begin Split('a', 'b', 'c') end.", Library()), ScriptCompileError);
    EXPECT_THROW(CompileScript("begin Twice(1, 2) end.", Library()), ScriptCompileError);
    // An unknown constructor on a class name already fails to compile, unlike an unknown member of
    // an object, which a script can catch as it runs.
    EXPECT_THROW(CompileScript("var B: TBag; begin B := TBag.Make end.", Library()), ScriptCompileError);
}

} // namespace
} // namespace almanest::script
