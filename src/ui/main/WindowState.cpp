// Window-state routines: the main window's bounds and maximized state kept in the [FormState] section of a
// settings file.
#include "ui/main/WindowState.h"

#include <QWidget>
#include <exception>

namespace almanest {

void LoadFormState(QWidget& form, const FormStateStore& file, bool shownAtStart)
{
    const int width = file.readInteger("Width", 0);
    const int height = file.readInteger("Height", 0);
    if (width != 0 || height != 0) {
        form.move(file.readInteger("Left", 0), file.readInteger("Top", 0));
        form.resize(width, height);
    }
    if (file.readBool("Maximized", false) && shownAtStart)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
}

void SaveFormState(const QWidget& form, FormStateStore& file)
{
    try {
        if (form.isMaximized()) {
            file.writeBool("Maximized", true);
            return;
        }
        file.writeBool("Maximized", false);
        file.writeInteger("Top", form.y());
        file.writeInteger("Left", form.x());
        file.writeInteger("Width", form.width());
        file.writeInteger("Height", form.height());
    } catch (const std::exception&) {
        // Losing the window's bounds is not worth bothering the user at exit.
    }
}

} // namespace almanest
