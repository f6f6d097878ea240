// Shortcut values, their display texts, and the Qt and X11 keys they stand for.
#include "platform/hotkey/ShortCut.h"

#include <QByteArray>
#include <Qt>
#include <algorithm>
#include <vector>

namespace almanest {

namespace {

// One table joins four forms of a key: virtual key code, display name, Qt key and X11 key symbol.
// It is built at the first lookup and then only read, and each conversion searches it from the
// front for a match in one column. The first match wins, so the order of the entries matters: the
// Qt key of the digit 5 gives 0x35, not the keypad's 0x65. The text functions add the modifier
// bits, written as prefixes before the key's name.
struct KeyEntry {
    int virtualKey;
    std::string name;
    int qtKey;
    std::uint32_t keySym;
};

// Every key a shortcut can name. Where two virtual keys give one Qt key (the main and the numeric keypad's
// digits), the main key comes first.
std::vector<KeyEntry> MakeKeyTable()
{
    std::vector<KeyEntry> keys = {
        {0x08, "BkSp", Qt::Key_Backspace, 0xFF08}, {0x09, "Tab", Qt::Key_Tab, 0xFF09},
        {0x0D, "Enter", Qt::Key_Return, 0xFF0D},   {0x13, "Pause", Qt::Key_Pause, 0xFF13},
        {0x1B, "Esc", Qt::Key_Escape, 0xFF1B},     {0x20, "Space", Qt::Key_Space, 0x0020},
        {0x21, "PgUp", Qt::Key_PageUp, 0xFF55},    {0x22, "PgDn", Qt::Key_PageDown, 0xFF56},
        {0x23, "End", Qt::Key_End, 0xFF57},        {0x24, "Home", Qt::Key_Home, 0xFF50},
        {0x25, "Left", Qt::Key_Left, 0xFF51},      {0x26, "Up", Qt::Key_Up, 0xFF52},
        {0x27, "Right", Qt::Key_Right, 0xFF53},    {0x28, "Down", Qt::Key_Down, 0xFF54},
        {0x2D, "Ins", Qt::Key_Insert, 0xFF63},     {0x2E, "Del", Qt::Key_Delete, 0xFFFF},
    };
    for (int digit = 0; digit <= 9; ++digit) {
        // A digit has its character code in all three columns: 7 is 0x37 as virtual key, Qt key
        // and key symbol.
        keys.push_back({'0' + digit, std::string(1, static_cast<char>('0' + digit)), Qt::Key_0 + digit,
                        static_cast<std::uint32_t>('0' + digit)});
    }
    for (int letter = 0; letter < 26; ++letter) {
        // The virtual key is the capital's code but the key symbol is the small letter's: R has
        // 0x52 and 0x72.
        keys.push_back({'A' + letter, std::string(1, static_cast<char>('A' + letter)), Qt::Key_A + letter,
                        static_cast<std::uint32_t>('a' + letter)});
    }
    for (int n = 0; n < 24; ++n) {
        // F12 has n = 11, so its virtual key is 0x7B and its key symbol 0xFFC9.
        keys.push_back(
            {0x70 + n, "F" + std::to_string(n + 1), Qt::Key_F1 + n, 0xFFBEu + static_cast<std::uint32_t>(n)});
    }
    const std::vector<KeyEntry> punctuation = {
        {0xBA, ";", Qt::Key_Semicolon, ';'},   {0xBB, "=", Qt::Key_Equal, '='},
        {0xBC, ",", Qt::Key_Comma, ','},       {0xBD, "-", Qt::Key_Minus, '-'},
        {0xBE, ".", Qt::Key_Period, '.'},      {0xBF, "/", Qt::Key_Slash, '/'},
        {0xC0, "`", Qt::Key_QuoteLeft, '`'},   {0xDB, "[", Qt::Key_BracketLeft, '['},
        {0xDC, "\\", Qt::Key_Backslash, '\\'}, {0xDD, "]", Qt::Key_BracketRight, ']'},
        {0xDE, "'", Qt::Key_Apostrophe, '\''},
    };
    // These must go in before the keypad: minus, period and slash share their Qt keys with "Num
    // -", "Num ." and "Num /", and the search has to meet 0xBD before 0x6D.
    keys.insert(keys.end(), punctuation.begin(), punctuation.end());
    for (int digit = 0; digit <= 9; ++digit) {
        keys.push_back({0x60 + digit, "Num " + std::to_string(digit), Qt::Key_0 + digit,
                        0xFFB0u + static_cast<std::uint32_t>(digit)});
    }
    const std::vector<KeyEntry> keypad = {
        {0x6A, "Num *", Qt::Key_Asterisk, 0xFFAA}, {0x6B, "Num +", Qt::Key_Plus, 0xFFAB},
        {0x6D, "Num -", Qt::Key_Minus, 0xFFAD},    {0x6E, "Num .", Qt::Key_Period, 0xFFAE},
        {0x6F, "Num /", Qt::Key_Slash, 0xFFAF},
    };
    keys.insert(keys.end(), keypad.begin(), keypad.end());
    return keys;
}

const std::vector<KeyEntry>& KeyTable()
{
    // Built once and never changed, so the entry pointers that FindKey returns stay valid.
    static const std::vector<KeyEntry> keys = MakeKeyTable();
    return keys;
}

template <typename Predicate> const KeyEntry* FindKey(Predicate predicate)
{
    const auto& keys = KeyTable();
    const auto found = std::find_if(keys.begin(), keys.end(), predicate);
    return found == keys.end() ? nullptr : &*found;
}

bool SameTextAscii(std::string_view a, std::string_view b)
{
    // Both lengths are passed because a view need not end in a null character. Texts of different
    // length do not match, so "F1" is not taken for "F12".
    return qstrnicmp(a.data(), static_cast<qsizetype>(a.size()), b.data(),
                     static_cast<qsizetype>(b.size())) == 0;
}

// Removes a modifier prefix such as "Ctrl+" from the front of the text; true when it was there.
bool TakePrefix(std::string_view& text, std::string_view prefix)
{
    // The text must be longer than the prefix: a bare "Ctrl+" stays whole, names no key and so
    // ends as 0 in TextToShortCut.
    if (text.size() > prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix)) {
        text.remove_prefix(prefix.size());
        return true;
    }
    return false;
}

struct Modifier {
    std::string_view prefix;
    TShortCut bit;
};

// The order here is the order of the prefixes in a display text: 0xC052 has the Ctrl and Alt bits
// and the key 0x52, and becomes "Ctrl+Alt+R".
constexpr Modifier kModifiers[] = {{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}};

} // namespace

std::string ShortCutToText(TShortCut shortCut)
{
    const int virtualKey = shortCut & scKeyMask;
    const KeyEntry* key = FindKey([&](const KeyEntry& entry) { return entry.virtualKey == virtualKey; });
    // Modifier bits without a known key give no text at all, not a lone prefix.
    if (key == nullptr) {
        return {};
    }
    std::string text;
    for (const Modifier& modifier : kModifiers) {
        if (shortCut & modifier.bit) {
            text += modifier.prefix;
        }
    }
    return text + key->name;
}

TShortCut TextToShortCut(std::string_view text)
{
    TShortCut shortCut = 0;
    // Runs until a whole pass removes nothing, so the prefixes may come in any order.
    // "Alt+Shift+F4" loses "Alt+" in the first pass and "Shift+" in the second, and gives 0xA073.
    for (bool found = true; found;) {
        found = false;
        for (const Modifier& modifier : kModifiers) {
            if (TakePrefix(text, modifier.prefix)) {
                shortCut |= modifier.bit;
                found = true;
            }
        }
    }
    // The whole rest must be a key's name; spaces around it are not trimmed.
    const KeyEntry* key = FindKey([&](const KeyEntry& entry) { return SameTextAscii(entry.name, text); });
    return key == nullptr ? 0 : static_cast<TShortCut>(shortCut | key->virtualKey);
}

std::optional<int> VirtualKeyToQtKey(int virtualKey)
{
    const KeyEntry* key = FindKey([&](const KeyEntry& entry) { return entry.virtualKey == virtualKey; });
    return key ? std::optional<int>(key->qtKey) : std::nullopt;
}

// The keypad's Qt::Key_Enter has no entry and gives nothing; 0x0D belongs to Qt::Key_Return.
std::optional<int> QtKeyToVirtualKey(int qtKey)
{
    const KeyEntry* key = FindKey([&](const KeyEntry& entry) { return entry.qtKey == qtKey; });
    return key ? std::optional<int>(key->virtualKey) : std::nullopt;
}

std::optional<std::uint32_t> VirtualKeyToKeySym(int virtualKey)
{
    const KeyEntry* key = FindKey([&](const KeyEntry& entry) { return entry.virtualKey == virtualKey; });
    return key ? std::optional<std::uint32_t>(key->keySym) : std::nullopt;
}

} // namespace almanest
