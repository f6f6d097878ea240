// The registry of open pop-up windows: at most one window of each kind per caption (and so per reminder), so
// that a reminder firing again while its window is open shows nothing new.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace almanest {

class PopupRegistry {
public:
    // Enters a window; false when one of that kind with that caption is open already.
    bool Add(std::string_view windowKind, std::string_view caption);
    void Remove(std::string_view windowKind, std::string_view caption);
    bool Contains(std::string_view windowKind, std::string_view caption) const;
    std::size_t Count() const { return open_.size(); }

private:
    std::set<std::pair<std::string, std::string>, std::less<>> open_;
};

// A window's entry in a registry for as long as the window lives.
class PopupRegistration {
public:
    PopupRegistration(PopupRegistry& registry, std::string windowKind, std::string caption);
    ~PopupRegistration();
    PopupRegistration(const PopupRegistration&) = delete;
    PopupRegistration& operator=(const PopupRegistration&) = delete;

private:
    PopupRegistry& registry_;
    std::string windowKind_;
    std::string caption_;
};

} // namespace almanest
