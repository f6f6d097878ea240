// The hot key that brings the main window up.
#include "ui/preferences/ActiveHotKey.h"

#include "foundation/settings/IniKeys.h"

#include <fmt/format.h>
#include <utility>

namespace almanest {

// Turns the stored hot key settings into a registration with the global hot key service. Register
// drops the former key before it asks for the new one, and a refusal goes to showError_ as a
// message naming the key.
HotKeySettings ReadHotKeySettings(const std::string& settingFile)
{
    return {IniReadBool("system", "UseActiveHotKey", false, settingFile),
            IniReadInteger("system", "ActiveAppHotKey", 0, settingFile)};
}

ActiveHotKey::ActiveHotKey(IGlobalHotKey& hotKey, std::function<void()> onPressed,
                           std::function<void(const std::string&)> showError)
    : hotKey_(hotKey), onPressed_(std::move(onPressed)), showError_(std::move(showError))
{
}

void ActiveHotKey::Register(const HotKeySettings& settings)
{
    if (!settings.useActiveHotKey) {
        return;
    }
    Unregister();
    // The low 16 bits form the shortcut, so 0x10041 would become 0x0041. A result of 0 means no
    // key, and by then the former one is already released.
    const auto shortCut = static_cast<TShortCut>(settings.activeAppHotKey & 0xFFFF);
    if (shortCut == 0) {
        return;
    }
    if (!hotKey_.Register(shortCut, onPressed_)) {
        showError_(fmt::format("热键： '{}' 冲突！请重新设置热键", ShortCutToText(shortCut)));
    }
}

void ActiveHotKey::Unregister()
{
    hotKey_.Unregister();
}

} // namespace almanest
