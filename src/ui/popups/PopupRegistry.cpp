// The registry of open pop-up windows: at most one window of each kind per caption (and so per reminder), so
// that a reminder firing again while its window is open shows nothing new.
#include "ui/popups/PopupRegistry.h"

namespace almanest {

bool PopupRegistry::Add(std::string_view windowKind, std::string_view caption)
{
    return open_.emplace(std::string(windowKind), std::string(caption)).second;
}

void PopupRegistry::Remove(std::string_view windowKind, std::string_view caption)
{
    open_.erase(std::pair(std::string(windowKind), std::string(caption)));
}

bool PopupRegistry::Contains(std::string_view windowKind, std::string_view caption) const
{
    return open_.contains(std::pair(std::string(windowKind), std::string(caption)));
}

PopupRegistration::PopupRegistration(PopupRegistry& registry, std::string windowKind, std::string caption)
    : registry_(registry), windowKind_(std::move(windowKind)), caption_(std::move(caption))
{
    registry_.Add(windowKind_, caption_);
}

PopupRegistration::~PopupRegistration()
{
    registry_.Remove(windowKind_, caption_);
}

} // namespace almanest
