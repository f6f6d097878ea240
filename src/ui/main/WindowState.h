// Window-state routines: the main window's bounds and maximized state kept in the [FormState] section of a
// settings file.
#pragma once

#include "ui/main/FormStateStore.h"

class QWidget;

namespace almanest {

// Restores Top, Left, Width and Height when Width or Height is not 0, then shows the window maximized when
// Maximized is set and the window is shown at start.
void LoadFormState(QWidget& form, const FormStateStore& file, bool shownAtStart = true);

// A maximized window writes only Maximized=1, keeping the bounds from before; otherwise Maximized=0 and the
// bounds. Write errors are ignored.
void SaveFormState(const QWidget& form, FormStateStore& file);

} // namespace almanest
