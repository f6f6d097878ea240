// Shortcut values as the settings store them (a virtual key code with Shift, Ctrl and Alt bits), their
// display texts ("Ctrl+Alt+R"), and the keys of Qt and of X11 that they stand for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace almanest {

// The low byte is the virtual key code (the Windows key numbers: 'A'..'Z', '0'..'9', 0x70 F1, ...).
using TShortCut = std::uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scKeyMask = 0x00FF;

// "Shift+", "Ctrl+", "Alt+" (in this order) and the key's name; empty for 0 or a key without a name.
std::string ShortCutToText(TShortCut shortCut);

// The shortcut of a display text (modifier and key names without regard to letter case); 0 when the text
// names no known key.
TShortCut TextToShortCut(std::string_view text);

// The Qt key (Qt::Key) of a virtual key code, and the virtual key code of a Qt key; nothing when unknown.
std::optional<int> VirtualKeyToQtKey(int virtualKey);
std::optional<int> QtKeyToVirtualKey(int qtKey);

// The X11 key symbol of a virtual key code; nothing when unknown.
std::optional<std::uint32_t> VirtualKeyToKeySym(int virtualKey);

} // namespace almanest
