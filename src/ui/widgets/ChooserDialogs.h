// The colour and font choosers, modal to the window that asks only: pop-ups and the other windows of the
// program stay usable while they are open (Qt's static helpers would block the whole program).
#pragma once

#include <QColor>
#include <QFont>
#include <optional>

class QWidget;

namespace almanest {

// The chosen colour, or nothing when the user cancelled (or the owner closed meanwhile).
std::optional<QColor> ChooseColor(const QColor& initial, QWidget* owner);
// The chosen font, or nothing when the user cancelled (or the owner closed meanwhile).
std::optional<QFont> ChooseFont(const QFont& initial, QWidget* owner);

} // namespace almanest
