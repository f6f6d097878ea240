// The row of a dialog's OK and Cancel buttons.
#pragma once

class QHBoxLayout;
class QPushButton;

namespace almanest {

// A new row that holds the OK and Cancel buttons at its right end, in that order; the dialog places the row.
QHBoxLayout* NewOkCancelRow(QPushButton* ok, QPushButton* cancel);

} // namespace almanest
