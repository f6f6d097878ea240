// The colour and font choosers, modal to the window that asks only.
#include "ui/widgets/ChooserDialogs.h"

#include "ui/widgets/OwnedDialog.h"

#include <QColorDialog>
#include <QFontDialog>

namespace almanest {

namespace {

// Runs the chooser modal to its owner; the value chosen, or nothing.
template <class Chooser, class Value>
std::optional<Value> RunChooser(const Value& initial, QWidget* owner, Value (Chooser::*chosen)() const)
{
    OwnedDialog<Chooser> dialog(initial, owner);
    dialog->setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted || !dialog.Alive())
        return std::nullopt;
    return ((*dialog).*chosen)();
}

} // namespace

std::optional<QColor> ChooseColor(const QColor& initial, QWidget* owner)
{
    return RunChooser(initial, owner, &QColorDialog::selectedColor);
}

std::optional<QFont> ChooseFont(const QFont& initial, QWidget* owner)
{
    return RunChooser(initial, owner, &QFontDialog::selectedFont);
}

} // namespace almanest
