// The main window's tool-bar pictures, shipped as the strips Res/TBs.png (16 x 16) and Res/TBs24.png
// (24 x 24) of the program folder, by number; and putting one on a button, as the dialogs do with their
// "确定" and "取消" buttons.
#pragma once

#include "ui/widgets/ImageList.h"

class QAbstractButton;

namespace almanest {

// Numbers of the pictures in the tool-bar strips.
namespace toolbar_image {
inline constexpr int kToday = 0;
inline constexpr int kCalendar = 1;
inline constexpr int kRemindList = 2;
inline constexpr int kNote = 3;
inline constexpr int kNewReminder = 4;
inline constexpr int kModifyReminder = 5;
inline constexpr int kDeleteReminder = 6;
inline constexpr int kTest = 7;
inline constexpr int kFilter = 8;
inline constexpr int kPreferences = 9;
inline constexpr int kHelp = 10;
inline constexpr int kExit = 11;
inline constexpr int kCancel = 37;
inline constexpr int kOk = 38;
} // namespace toolbar_image

// The pictures of the strip in the program folder's Res/ (g_AppPath), read the first time they are asked
// for and again after the program folder changed; an empty list when the strip is missing or unreadable.
const ImageList& ToolBarImages();   // TBs.png, 16 x 16
const ImageList& ToolBarImages24(); // TBs24.png, 24 x 24

// Puts tool-bar picture `index` (16 x 16) on the button; nothing when there is no such picture.
void SetToolBarGlyph(QAbstractButton* button, int index);

// A dialog's "确定" and "取消" buttons with their pictures; either may be missing.
void SetOkCancelGlyphs(QAbstractButton* ok, QAbstractButton* cancel);

} // namespace almanest
