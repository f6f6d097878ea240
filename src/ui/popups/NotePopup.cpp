// The note pop-up: the reminder drawn as a sticky note from a skin picture with soft edges, on top of the
// other windows, among them or below them; the user drags it (it snaps to the desktop's edges) and closes it
// by a double click, its menu or the end of its countdown.
#include "ui/popups/NotePopup.h"

#include "foundation/reminders/ReminderStatus.h"
#include "foundation/settings/FolderFile.h"
#include "foundation/text/StringRoutines.h"
#include "store/accounts/SessionPaths.h"
#include "ui/popups/PopupActionParams.h"
#include "ui/popups/PopupWindowCaption.h"
#include "ui/widgets/WindowOpacity.h"

#include <QBitmap>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cstdlib>

namespace almanest {

namespace {

constexpr int kSnapDistance = 20;
constexpr int kCountdownInterval = 1000; // ms

Qt::WindowFlags NoteWindowFlags(NoteFormState state)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (state == NoteFormState::OnTop)
        flags |= Qt::WindowStaysOnTopHint;
    else if (state == NoteFormState::InDesktop)
        flags |= Qt::WindowStaysOnBottomHint;
    return flags;
}

std::filesystem::path NoteSkinFolder()
{
    return std::filesystem::path(g_ResPath) / "Action_Win_Note";
}

// The skin file of the params inside the skin folder; none (the built-in skin) for a name that leads out.
std::filesystem::path NoteSkinFile(std::string_view params)
{
    const QString name =
        QString::fromStdString(GetStrValue(params, "SkinFile", kActionParamsSeparator)).trimmed();
    return FileInFolder(NoteSkinFolder(),
                        (name.isEmpty() ? std::string("default") : name.toStdString()) + ".ini")
        .value_or(std::filesystem::path());
}

QSize ScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

} // namespace

NoteFormState ParseNoteFormState(std::string_view params)
{
    const std::string state = GetStrValue(params, "FormState", kActionParamsSeparator);
    if (state == "1")
        return NoteFormState::InDesktop;
    if (state == "2")
        return NoteFormState::OnTop;
    return NoteFormState::Normal;
}

QPoint SnapNotePosition(QPoint position, QSize size, const QRect& desktop)
{
    int left = position.x();
    int top = position.y();
    const int right = desktop.x() + desktop.width();
    const int bottom = desktop.y() + desktop.height();
    if (top <= desktop.top() + kSnapDistance)
        top = desktop.top();
    else if (std::abs(top + size.height() - bottom) <= kSnapDistance)
        top = bottom - size.height();
    if (left <= desktop.left() + kSnapDistance)
        left = desktop.left();
    else if (std::abs(left + size.width() - right) <= kSnapDistance)
        left = right - size.width();
    return {left, top};
}

TFrmAct_Win_Note::TFrmAct_Win_Note(PopupContext& context, const TScheduleInfo& info,
                                   const std::string& params)
    : QWidget(nullptr, NoteWindowFlags(ParseNoteFormState(params))),
      registration_(context.openPopups, kWindowKind, PopupWindowCaption(info)), scheduleInfo_(info),
      formState_(ParseNoteFormState(params)), showPosition_(PopupShowPosition::Parse(params)),
      skinFile_(NoteSkinFile(params)), title_(QString::fromStdString(info.Caption)),
      text_(QString::fromStdString(GetPopupNoteText(info, params))), renderer_(NoteSkinFolder())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QString::fromStdString(PopupWindowCaption(info)));

    const PopupActionParams popupParams = PopupActionParams::Parse(params, kDefaultAutoCloseSec);
    if (popupParams.opacity)
        SetWindowOpacity(*this, *popupParams.opacity / 255.0);
    if (popupParams.isAutoClose && !info.isOverdueRemind)
        seconds_ = popupParams.autoCloseSec;

    pm_ = new QMenu(this);
    pm_->setObjectName(QStringLiteral("pm"));
    pm_->addAction(QStringLiteral("关闭"), this, &TFrmAct_Win_Note::CloseNote)->setObjectName("miClose");

    tmrDelay_.setInterval(kCountdownInterval);
    // Precise: the countdowns of many open windows stay spread over the second instead of coming together.
    tmrDelay_.setTimerType(Qt::PreciseTimer);
    connect(&tmrDelay_, &QTimer::timeout, this, &TFrmAct_Win_Note::tmrDelayTimer);
}

TFrmAct_Win_Note::~TFrmAct_Win_Note() = default;

void TFrmAct_Win_Note::ShowNote()
{
    RenderNote();
    move(showPosition_.Place(picture_.size(), ScreenSize()));
    show();
    if (seconds_ > 0) {
        // The title shows the seconds left from the first tick on, and the last one closes the note.
        countdown_ = AutoCloseCountdown(seconds_ - 1);
        tmrDelay_.start();
    }
}

void TFrmAct_Win_Note::RenderNote()
{
    picture_ = renderer_.Render(skinFile_, title_, text_);
    setFixedSize(picture_.size());
    // Without a compositor only the shape shows: the parts of the picture that are not transparent.
    setMask(QBitmap::fromImage(picture_.createAlphaMask()));
    update();
}

void TFrmAct_Win_Note::tmrDelayTimer()
{
    const AutoCloseCountdown::Step step = countdown_.Tick();
    if (step.close) {
        CloseNote();
        return;
    }
    title_ =
        QStringLiteral("%1(%2)").arg(QString::fromStdString(scheduleInfo_.Caption)).arg(step.secondsShown);
    RenderNote();
}

void TFrmAct_Win_Note::CloseNote()
{
    tmrDelay_.stop();
    close();
}

void TFrmAct_Win_Note::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture_);
}

void TFrmAct_Win_Note::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    grab_ = event->position().toPoint();
}

void TFrmAct_Win_Note::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPoint target = pos() + event->position().toPoint() - grab_;
    move(SnapNotePosition(target, size(), screen()->availableGeometry()));
}

void TFrmAct_Win_Note::mouseReleaseEvent(QMouseEvent*)
{
    dragging_ = false;
}

void TFrmAct_Win_Note::mouseDoubleClickEvent(QMouseEvent*)
{
    CloseNote();
}

void TFrmAct_Win_Note::contextMenuEvent(QContextMenuEvent* event)
{
    pm_->popup(event->globalPos());
}

TFrmAct_Win_Note* ShowActWinNote(const TScheduleInfo& info, const std::string& params, PopupContext& context)
{
    if (context.openPopups.Contains(TFrmAct_Win_Note::kWindowKind, PopupWindowCaption(info)))
        return nullptr;
    auto* note = new TFrmAct_Win_Note(context, info, params);
    note->ShowNote();
    return note;
}

} // namespace almanest
