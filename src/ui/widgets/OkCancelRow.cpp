// The row of a dialog's OK and Cancel buttons.
#include "ui/widgets/OkCancelRow.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace almanest {

QHBoxLayout* NewOkCancelRow(QPushButton* ok, QPushButton* cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace almanest
