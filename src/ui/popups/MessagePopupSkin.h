// The skin of the message reminder window: which skin file to use, the places, pictures and fonts its
// "[skin]" section names, and the look drawn by the window itself when no skin can be loaded.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace almanest {

// The skin file for the action's SkinFile value: folder + (the value trimmed, "qq" when blank) + ".ini", "\"
// separating sub-folders ("sub\a"). "qq.ini" of the folder when that file does not exist or the name would
// lead out of the folder.
std::filesystem::path MsgSkinFile(const std::filesystem::path& folder, std::string_view skinFileName);

// A font and its colour as a skin describes them.
struct TSkinFont {
    QFont font;
    QColor color;
};

// Applies a font text "name/size/colour/bold/italic/underline/strike-out/" (size in points; each style on
// when its field is "1"; the colour read leniently, the window-text colour when it is no colour). A text
// with fewer than seven fields leaves the font as it is; a size that is no number leaves size and colour.
void ApplySkinFontText(std::string_view text, TSkinFont& skinFont);

// The window's look: its background picture (its size is the window's), the pictures and places of the
// buttons and the icon, and the places and fonts of the title and the text. A picture that is null keeps
// the window's own.
struct TMsgWindowSkin {
    QImage background;
    QPoint closeButton{178, 1};
    QImage closeButtonPicture;
    QImage closeOverButtonPicture;
    QPoint laterButton{166, 0};
    QImage laterButtonPicture;
    QImage laterOverButtonPicture;
    QPoint icon{8, 8};
    QImage iconPicture;
    QPoint title{0, 0};
    std::string titleFont = "宋体/9/clWindowText/1/0/0/0/";
    std::string titleOverFont = "宋体/9/clBlue/0/0/0/0/";
    QRect text{0, 0, 150, 100};
    std::string textFont = "宋体/9/clWindowText/1/0/0/0/";
    std::string textOverFont = "宋体/9/clBlue/0/0/0/0/";

    // Reads the skin file's "[skin]" section; file names inside it are relative to the skin file's folder
    // (letter case ignored). Numbers that are missing or no number keep their defaults. Nothing when the
    // background picture cannot be loaded.
    static std::optional<TMsgWindowSkin> Read(const std::filesystem::path& skinFile);
    // The look the window draws for itself: a light panel with a title band.
    static TMsgWindowSkin BuiltIn();
};

} // namespace almanest
