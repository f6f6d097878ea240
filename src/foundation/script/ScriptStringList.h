// The object behind a script's TStringList: a StringList with the old platform's list behaviour (sorted lists
// without duplicates, names and values, the text and comma text forms). Host routines that take a TStrings
// parameter take a ScriptStringList&.
#pragma once

#include "foundation/script/ScriptValue.h"
#include "foundation/text/StringList.h"

#include <string>

namespace almanest::script {

class ScriptStringList : public ScriptObject {
public:
    StringList& Lines() { return lines_; }
    const StringList& Lines() const { return lines_; }

    int Count() const { return static_cast<int>(lines_.Count()); }
    // The index of the new line; in a sorted list, where it went (or of the equal line already there).
    int Add(const std::string& text);
    void Insert(int index, const std::string& text);
    void Delete(int index);
    void Clear() { lines_.Clear(); }
    const std::string& Get(int index) const;
    void Put(int index, const std::string& text);
    // Lines compare without regard to ASCII case, as the old platform's lists do.
    int IndexOf(const std::string& text) const;
    int IndexOfName(const std::string& name) const;
    std::string Name(int index) const;
    std::string Value(const std::string& name) const;
    // An empty value removes the line.
    void SetValue(const std::string& name, const std::string& value);

    // The lines joined with CR LF after each; setting splits at CR LF, LF or CR.
    std::string Text() const;
    void SetText(const std::string& text);
    // Items separated by commas, quoted with '"' when they hold blanks, commas or quotes.
    std::string CommaText() const;
    void SetCommaText(const std::string& text);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    void Sort();

private:
    void CheckIndex(int index, bool allowEnd) const;
    void CheckUnsorted() const;
    // Stops the run when the line or the list's growth would exceed the run's memory budget.
    void CheckRoomForLine(const std::string& text) const;

    StringList lines_;
    bool sorted_ = false;
};

} // namespace almanest::script
