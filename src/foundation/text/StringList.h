// An ordered list of text lines, each with an optional attached object that the list owns.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace almanest {

// Base of the objects a caller attaches to the lines of a StringList.
class StringListObject {
public:
    virtual ~StringListObject() = default;
};

class StringList {
public:
    struct Line {
        std::string Text;
        std::unique_ptr<StringListObject> Object;
    };

    StringList() = default;
    StringList(std::initializer_list<std::string> texts);

    std::size_t Count() const { return lines_.size(); }
    bool Empty() const { return lines_.empty(); }
    const std::string& Text(std::size_t index) const { return lines_.at(index).Text; }
    StringListObject* Object(std::size_t index) const { return lines_.at(index).Object.get(); }

    Line& operator[](std::size_t index) { return lines_.at(index); }
    const Line& operator[](std::size_t index) const { return lines_.at(index); }

    void Add(std::string text, std::unique_ptr<StringListObject> object = nullptr);
    // Inserts before `index` (Count() appends); std::out_of_range beyond that.
    void Insert(std::size_t index, std::string text, std::unique_ptr<StringListObject> object = nullptr);
    // Removes the line with its object; std::out_of_range for a missing line.
    void Delete(std::size_t index);
    // Orders the lines by their texts; lines that compare equal keep their order.
    void Sort(const std::function<bool(const std::string&, const std::string&)>& less);
    // Frees every line with its object.
    void Clear() { lines_.clear(); }
    std::vector<std::string> Texts() const;

    auto begin() { return lines_.begin(); }
    auto end() { return lines_.end(); }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

private:
    std::vector<Line> lines_;
};

} // namespace almanest
