// An ordered list of text lines, each with an optional attached object that the list owns.
#include "foundation/text/StringList.h"

#include <algorithm>
#include <stdexcept>

namespace almanest {

StringList::StringList(std::initializer_list<std::string> texts)
{
    lines_.reserve(texts.size());
    // The elements of an initializer list are constant, so each text is copied into the list.
    for (const std::string& text : texts) {
        Add(text);
    }
}

void StringList::Add(std::string text, std::unique_ptr<StringListObject> object)
{
    lines_.push_back(Line{std::move(text), std::move(object)});
}

void StringList::Insert(std::size_t index, std::string text, std::unique_ptr<StringListObject> object)
{
    // An index equal to the count is allowed and appends.
    if (index > lines_.size()) {
        throw std::out_of_range("StringList::Insert");
    }
    // Later lines move up by one index, and references to lines taken before may no longer hold.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                  Line{std::move(text), std::move(object)});
}

void StringList::Delete(std::size_t index)
{
    if (index >= lines_.size()) {
        throw std::out_of_range("StringList::Delete");
    }
    // Erasing the line destroys its object, so a pointer obtained from Object() for it must not be
    // used afterwards.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

void StringList::Sort(const std::function<bool(const std::string&, const std::string&)>& less)
{
    // Whole lines are moved, so each object stays with its text. `less` must be a strict ordering
    // that gives false for equal texts.
    std::stable_sort(lines_.begin(), lines_.end(),
                     [&less](const Line& a, const Line& b) { return less(a.Text, b.Text); });
}

std::vector<std::string> StringList::Texts() const
{
    std::vector<std::string> texts;
    texts.reserve(lines_.size());
    for (const Line& line : lines_) {
        texts.push_back(line.Text);
    }
    return texts;
}

} // namespace almanest
