// The warning before a power action logs off, shuts down, restarts or suspends the machine: a modal countdown
// of 15 seconds that the user can cancel or confirm at once.
#include "ui/shutdown/ShutdownWindow.h"

#include "platform/system/SystemRoutines.h"
#include "ui/widgets/ToolBarImages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace almanest {

namespace {

// ConfirmSystemExit runs the window in its own event loop while a timer drives the countdown. A
// click on OK and the last tick meet in btnOKClick, which sends the power request once and leaves
// the window open. The system's answer then comes back through takeAnswer, which ends the loop.
// Cancelling works only before the request is out.
constexpr int kCountdownInterval = 1000; // ms

QPushButton* MakeButton(QWidget* parent, const QString& text, QStyle::StandardPixmap icon, int left)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(left, 80, 81, 27);
    button->setIcon(parent->style()->standardIcon(icon));
    // An auto-default button takes over Enter when it gets the focus; without that, Enter stays
    // with the button made the default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFrmAct_Sys_Shutdown::TFrmAct_Sys_Shutdown(PowerControl& power, int exitFlag, bool force, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      power_(power), exitFlag_(exitFlag), force_(force), countdown_(exitFlag, force),
      lblWarning_(new QLabel(this)), pb_(new QProgressBar(this)),
      btnOK_(MakeButton(this, QStringLiteral("确定"), QStyle::SP_DialogOkButton, 189)),
      btnCancel_(MakeButton(this, QStringLiteral("取消"), QStyle::SP_DialogCancelButton, 282))
{
    setWindowTitle(QStringLiteral("警告"));
    SetOkCancelGlyphs(btnOK_, btnCancel_);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(388, 113);

    auto* img1 = new QLabel(this);
    img1->setGeometry(9, 9, 48, 48);
    img1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));

    lblWarning_->setGeometry(78, 22, 300, 16);
    lblWarning_->setTextFormat(Qt::PlainText);
    pb_->setGeometry(70, 47, 304, 15);
    pb_->setRange(0, ShutdownCountdown::kMaximum);
    pb_->setValue(0);
    pb_->setTextVisible(false);

    btnOK_->setDefault(true);
    connect(btnOK_, &QPushButton::clicked, this, &TFrmAct_Sys_Shutdown::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TFrmAct_Sys_Shutdown::reject);

    // Subtracting the window's own centre turns the screen's centre into a top-left corner: on a
    // 1920 x 1080 screen at the origin, (959, 539) - (193, 56) = (766, 483).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    tmr_.setInterval(kCountdownInterval);
    connect(&tmr_, &QTimer::timeout, this, &TFrmAct_Sys_Shutdown::tmrTimer);
    tmr_.start();
}

void TFrmAct_Sys_Shutdown::tmrTimer()
{
    const ShutdownCountdown::Step step = countdown_.Tick();
    lblWarning_->setText(QString::fromStdString(step.warning));
    pb_->setValue(step.position);
    if (step.finished)
        btnOKClick();
}

void TFrmAct_Sys_Shutdown::btnOKClick()
{
    tmr_.stop();
    if (requestSent_)
        return;
    // Set before the request goes out, so that from here on reject keeps the window open and a
    // second call returns above.
    requestSent_ = true;
    btnOK_->setEnabled(false);
    btnCancel_->setEnabled(false);
    // The QPointer turns null when the window is destroyed, so an answer that comes later is
    // dropped.
    ShutdownSystem(power_, exitFlag_, force_, [window = QPointer(this)](const PowerAnswer& answer) {
        if (window)
            window->takeAnswer(answer);
    });
}

void TFrmAct_Sys_Shutdown::takeAnswer(const PowerAnswer& answer)
{
    // Stored before accept ends the loop, because ConfirmSystemExit reads it right afterwards. A
    // refusal is accepted too: the dialog's result says that the system answered, not that it
    // agreed.
    answer_ = answer;
    accept();
}

void TFrmAct_Sys_Shutdown::reject()
{
    // QDialog also brings Esc and the closing of the window here; letting them through would end
    // the loop without the answer.
    if (isAwaitingAnswer())
        return;
    tmr_.stop();
    QDialog::reject();
}

std::optional<PowerAnswer> ConfirmSystemExit(PowerControl& power, int exitFlag, bool force)
{
    TFrmAct_Sys_Shutdown window(power, exitFlag, force);
    // Modal for its own loop only: the reminder pop-ups and the main window stay usable meanwhile, also
    // while the system is asked.
    window.setWindowModality(Qt::WindowModal);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.answer();
}

} // namespace almanest
