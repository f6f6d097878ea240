// The dialog "选择日期" of "创建日记".
#include "ui/diary/SelectDiaryDateDialog.h"

#include "foundation/calendar/DateTime.h"
#include "store/diary/DiaryFolder.h"
#include "ui/monthcalendar/MonthCalendar.h"
#include "ui/widgets/OkCancelRow.h"
#include "ui/widgets/OwnedDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace almanest {

// Lets the user pick a day and hands it back as a day key. The constructor presets the calendar to
// today and wires the buttons to accept and reject. SelectDaybookDate runs the dialog and reads
// the calendar only after an accepted result.
TFrmSelectDayBookTime::TFrmSelectDayBookTime(QWidget* parent)
    : QDialog(parent), lkdtpDate_(new TlkMonthCalendar(this)),
      btnOK_(new QPushButton(QStringLiteral("确定"), this)),
      btnCancel_(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("选择日期"));
    setWindowModality(Qt::WindowModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lkdtpDate_->setObjectName(QStringLiteral("lkdtpDate"));
    lkdtpDate_->setMinimumSize(220, 180);
    lkdtpDate_->SetDate(Today());
    btnOK_->setDefault(true);
    auto* buttons = NewOkCancelRow(btnOK_, btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lkdtpDate_);
    layout->addLayout(buttons);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QString SelectDaybookDate(QWidget* owner)
{
    OwnedDialog<TFrmSelectDayBookTime> dialog(owner);
    // The dialog runs its own event loop, in which its owner can be destroyed and take it along,
    // so Alive is checked before the calendar is read.
    if (dialog.exec() != QDialog::Accepted || !dialog.Alive())
        return {};
    return QString::fromStdString(DiaryDayKeyOf(DateOf(dialog->lkdtpDate()->Date())));
}

} // namespace almanest
