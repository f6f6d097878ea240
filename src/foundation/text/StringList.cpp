// An ordered list of text lines, each with an optional attached object that the list owns.
#include "foundation/text/StringList.h"

namespace almanest {

StringList::StringList(std::initializer_list<std::string> texts)
{
    lines_.reserve(texts.size());
    for (const std::string& text : texts) {
        Add(text);
    }
}

void StringList::Add(std::string text, std::unique_ptr<StringListObject> object)
{
    lines_.push_back(Line{std::move(text), std::move(object)});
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
