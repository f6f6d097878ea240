// The object behind a script's TStringList, and the TStrings and TStringList classes scripts see.
#include "foundation/script/ScriptStringList.h"

#include "foundation/script/ScriptBinding.h"
#include "foundation/script/ScriptStandardLibrary.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"
#include "foundation/threads/WorkBudget.h"

#include <algorithm>

namespace almanest::script {
namespace {

// Keeps the lines of a script's list and binds them to the TStrings and TStringList classes. Add
// is the common way in: SetText, SetCommaText, AddStrings and a new pair from SetValue pass
// through it, so its memory check and sorted placement cover them too. While sorted_ is set, Add
// places lines by binary search, and Insert and Put refuse. This comparison serves that search,
// Sort and IndexOf alike, so a change here changes all three. Loading and saving files are
// wrappers around SetText and Text.
int CompareNoCase(const std::string& a, const std::string& b)
{
    return UpperName(a).compare(UpperName(b));
}

bool NeedsQuotes(const std::string& item)
{
    // An empty item needs quotes because a list holding just one would otherwise give an empty
    // text, which SetCommaText reads as no items. The cast keeps GBK bytes, negative where char is
    // signed, from counting as blanks.
    return item.empty() || std::any_of(item.begin(), item.end(), [](char c) {
               return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',';
           });
}

// The TStrings class is the abstract base scripts name in declarations; its members work on TStringList.
struct StringsTag : ScriptObject {};

} // namespace

void ScriptStringList::CheckIndex(int index, bool allowEnd) const
{
    // With three lines, index 3 passes only when allowEnd is set, which Insert uses to append
    // after the last line.
    if (index < 0 || index > Count() || (index == Count() && !allowEnd)) {
        throw ScriptException("List index out of bounds (" + std::to_string(index) + ")", "EStringListError");
    }
}

// Guards the methods where the caller picks the position, since a line put at an arbitrary place
// could break the order Add's binary search depends on.
void ScriptStringList::CheckUnsorted() const
{
    if (sorted_) {
        throw ScriptException("Operation not allowed on sorted list", "EStringListError");
    }
}

void ScriptStringList::CheckRoomForLine(const std::string& text) const
{
    // Both checks run before the list is changed, so a refused line leaves it as it was.
    CheckStringLength(text.size());
    // Adding a line may move the lines into an array twice as large while the old one is still held.
    CheckWorkGrowth(2 * lines_.Count() * sizeof(StringList::Line));
}

int ScriptStringList::Add(const std::string& text)
{
    CheckRoomForLine(text);
    if (!sorted_) {
        lines_.Add(text);
        return Count() - 1;
    }
    // Searches the half-open range from low to high. Adding "D" to a, c, e: middle 1 is "c", so
    // low becomes 2; middle 2 is "e", so high becomes 2; the line goes in at index 2.
    int low = 0;
    int high = Count();
    while (low < high) {
        const int middle = (low + high) / 2;
        const int order = CompareNoCase(lines_.Text(middle), text);
        if (order == 0) {
            // A line equal except for case counts as a duplicate: nothing is added and the
            // existing line keeps its spelling.
            return middle;
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    lines_.Insert(static_cast<std::size_t>(low), text);
    return low;
}

void ScriptStringList::Insert(int index, const std::string& text)
{
    CheckUnsorted();
    CheckIndex(index, true);
    CheckRoomForLine(text);
    lines_.Insert(static_cast<std::size_t>(index), text);
}

void ScriptStringList::Delete(int index)
{
    CheckIndex(index, false);
    lines_.Delete(static_cast<std::size_t>(index));
}

// The reference points into the list, so copy the text before changing the list.
const std::string& ScriptStringList::Get(int index) const
{
    CheckIndex(index, false);
    return lines_.Text(static_cast<std::size_t>(index));
}

void ScriptStringList::Put(int index, const std::string& text)
{
    CheckUnsorted();
    CheckIndex(index, false);
    lines_[static_cast<std::size_t>(index)].Text = text;
}

int ScriptStringList::IndexOf(const std::string& text) const
{
    for (int i = 0; i < Count(); ++i) {
        // Asked once per line, because the scan is linear even on a sorted list and a long one has
        // to stay stoppable.
        CheckWorkBudget();
        if (CompareNoCase(lines_.Text(i), text) == 0) {
            return i;
        }
    }
    return -1;
}

int ScriptStringList::IndexOfName(const std::string& name) const
{
    const std::optional<std::size_t> index = almanest::IndexOfName(lines_, name);
    // Turns the missing result into -1, which Value and SetValue test for.
    return index ? static_cast<int>(*index) : -1;
}

std::string ScriptStringList::Name(int index) const
{
    const std::string& line = Get(index);
    const std::size_t equals = line.find('=');
    // Cuts at the first equals sign: "a=b=c" gives "a". A line without one gives an empty name, as
    // does "=x".
    return equals == std::string::npos ? std::string() : line.substr(0, equals);
}

std::string ScriptStringList::Value(const std::string& name) const
{
    const int index = IndexOfName(name);
    // A missing name and a pair with nothing after the equals sign look the same here; IndexOfName
    // tells them apart.
    return index < 0 ? std::string() : GetPairValue(lines_.Text(index));
}

void ScriptStringList::SetValue(const std::string& name, const std::string& value)
{
    const int index = IndexOfName(name);
    // Setting an empty value for a name that is not in the list changes nothing.
    if (value.empty()) {
        if (index >= 0) {
            Delete(index);
        }
    } else if (index >= 0) {
        // The whole line is rebuilt, so the name takes the spelling passed in.
        lines_[static_cast<std::size_t>(index)].Text = name + "=" + value;
    } else {
        Add(name + "=" + value);
    }
}

std::string ScriptStringList::Text() const
{
    // The length is summed and checked first, so a result that is too long is refused before it is
    // built, and the buffer is reserved once. The 2 is for CR LF: "ab" and "c" need 4 + 3 = 7
    // bytes.
    std::size_t length = 0;
    for (const StringList::Line& line : lines_) {
        length += line.Text.size() + 2;
        CheckStringLength(length);
    }
    std::string text;
    text.reserve(length);
    for (const StringList::Line& line : lines_) {
        text.append(line.Text).append("\r\n");
    }
    return text;
}

void ScriptStringList::SetText(const std::string& text)
{
    Clear();
    std::size_t start = 0;
    // A break at the very end adds no empty line, because start then equals the size and the loop
    // ends. "a\r\n\r\nb" gives "a", an empty line and "b". Searching by bytes works since the
    // trail byte of a GBK character is never CR or LF.
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            Add(text.substr(start));
            return;
        }
        Add(text.substr(start, end - start));
        // Steps over CR LF as one break; a lone CR or LF counts as one too.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

std::string ScriptStringList::CommaText() const
{
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        const std::string& item = lines_.Text(i);
        text += i == 0 ? "" : ",";
        // Quotes inside an item are doubled so SetCommaText can tell them from the closing one:
        // the items a, b c and d"e become a,"b c","d""e".
        text += NeedsQuotes(item) ? "\"" + GbkReplaceAll(item, "\"", "\"\"", true) + "\"" : item;
        CheckStringLength(text.size());
    }
    return text;
}

// Items end at a comma or a blank outside quotes; "" inside quotes is one quote.
void ScriptStringList::SetCommaText(const std::string& text)
{
    Clear();
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') {
            ++i;
        }
    };
    // Leading blanks are no item, so a text of blanks alone leaves the list empty.
    skipBlanks();
    while (i < text.size()) {
        std::string item;
        if (text[i] == '"') {
            // Without a closing quote the item runs to the end of the text. Blanks and commas in
            // here belong to the item.
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        // Skips the first quote of the pair; the loop's own increment skips the
                        // second.
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
        } else {
            // Stops at once on a comma, so "a,,b" yields an empty item between a and b. A quote
            // that does not start the item is taken as an ordinary character.
            while (i < text.size() && text[i] != ',' && static_cast<unsigned char>(text[i]) > ' ') {
                item += text[i++];
            }
        }
        Add(item);
        skipBlanks();
        if (i < text.size() && text[i] == ',') {
            ++i;
            skipBlanks();
            // A comma with nothing after it still announces an item: "a," gives "a" and an empty
            // one.
            if (i == text.size()) {
                Add(std::string());
            }
        }
    }
}

void ScriptStringList::SetSorted(bool sorted)
{
    if (sorted && !sorted_) {
        // Sorted before the flag is set, so a sort stopped by the budget leaves the list marked
        // unsorted. Turning the flag off keeps the present order.
        Sort();
    }
    sorted_ = sorted;
}

void ScriptStringList::Sort()
{
    lines_.Sort([](const std::string& a, const std::string& b) {
        // Checked in the comparison, the one place that is reached again and again while a long
        // sort runs.
        CheckWorkBudget();
        return CompareNoCase(a, b) < 0;
    });
}

// Both file lambdas hold their own shared pointer to the file access, which keeps it alive as long
// as the bindings. The members are bound to TStrings rather than TStringList, so a variable
// declared as TStrings can use them.
void AddStringListClasses(ScriptLibrary& library, std::shared_ptr<const ScriptFileAccess> files)
{
    library.AddClass("TStrings", "TPersistent", std::type_index(typeid(StringsTag)));
    BindClass<ScriptStringList>(library, "TStringList", "TStrings").Constructor("constructor Create", [] {
        return std::make_shared<ScriptStringList>();
    });
    const auto load = [files](ScriptStringList& list, const std::string& fileName) {
        // No file access, a forbidden path and a missing file all end in the same script error.
        const std::optional<std::string> bytes = files ? files->ReadFile(fileName) : std::nullopt;
        if (!bytes) {
            throw ScriptException("Cannot open file \"" + fileName + "\"", "EFOpenError");
        }
        // Reached only once the bytes are read, so a failed load leaves the list's lines alone.
        list.SetText(*bytes);
    };
    const auto save = [files](ScriptStringList& list, const std::string& fileName) {
        if (!files || !files->WriteFile(fileName, list.Text())) {
            throw ScriptException("Cannot create file \"" + fileName + "\"", "EFCreateError");
        }
    };
    library.AddClass("EFOpenError", "Exception", std::type_index(typeid(ScriptExceptionObject)));
    library.AddClass("EFCreateError", "Exception", std::type_index(typeid(ScriptExceptionObject)));
    ClassMembers<ScriptStringList>(library, "TStrings")
        .Method("function Add(const S: string): Integer", &ScriptStringList::Add)
        .Method("procedure Insert(Index: Integer; const S: string)", &ScriptStringList::Insert)
        .Method("procedure Delete(Index: Integer)", &ScriptStringList::Delete)
        .Method("procedure Clear", &ScriptStringList::Clear)
        .Method("function IndexOf(const S: string): Integer", &ScriptStringList::IndexOf)
        .Method("function IndexOfName(const Name: string): Integer", &ScriptStringList::IndexOfName)
        .Method("procedure AddStrings(Strings: TStrings)",
                [](ScriptStringList& list, const ScriptStringList& other) {
                    // Line by line, so that a list added to itself grows only as far as the budget allows.
                    const int count = other.Count();
                    // The count is taken before the loop; read anew each time, it would keep
                    // growing when a list is added to itself.
                    for (int i = 0; i < count; ++i) {
                        // A copy, because other may be the same list and Add can move the line
                        // that Get refers to.
                        const std::string line = other.Get(i);
                        list.Add(line);
                    }
                })
        .Method("procedure Assign(Source: TStrings)",
                [](ScriptStringList& list, const ScriptStringList& other) { list.SetText(other.Text()); })
        .Method("procedure LoadFromFile(const FileName: string)", load)
        .Method("procedure SaveToFile(const FileName: string)", save)
        .Method("procedure Sort", &ScriptStringList::Sort)
        .Property("property Count: Integer", &ScriptStringList::Count)
        .Property("property Strings[Index: Integer]: string; default", &ScriptStringList::Get,
                  &ScriptStringList::Put)
        .Property("property Names[Index: Integer]: string", &ScriptStringList::Name)
        .Property("property Values[const Name: string]: string", &ScriptStringList::Value,
                  &ScriptStringList::SetValue)
        .Property("property Text: string", &ScriptStringList::Text, &ScriptStringList::SetText)
        .Property("property CommaText: string", &ScriptStringList::CommaText, &ScriptStringList::SetCommaText)
        .Property("property Sorted: Boolean", &ScriptStringList::Sorted, &ScriptStringList::SetSorted);
}

} // namespace almanest::script
