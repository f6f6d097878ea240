// The floating pop-up: a picture on the desktop and a speech balloon pointing at it with the reminder's title
// and text, a close button and a remind-later button. The balloon hides while the picture is dragged and
// comes back pointing at its new place; a double click on the picture closes both.
#include "ui/popups/FloatingPopup.h"

#include "foundation/reminders/ReminderStatus.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/FolderFile.h"
#include "foundation/text/StringRoutines.h"
#include "store/accounts/SessionPaths.h"
#include "ui/popups/FloatingPopupImage.h"
#include "ui/popups/PopupActionParams.h"
#include "ui/popups/PopupWindowCaption.h"
#include "ui/popups/RemindLaterMenu.h"
#include "ui/widgets/Graphics.h"
#include "ui/widgets/HoverImage.h"
#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/SharedPictures.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace almanest {

namespace {

// Builds the reminder balloon and its picture as two separate top-level windows that live and die
// together. The constructor reads the params, makes the child widgets and the picture and wires
// their signals, but shows nothing; ShowPopup must follow it. The picture is placed first, because
// the anchor comes from its geometry, and the layout stored in frame_ then fixes the children, the
// window, its mask and what is painted. A drag hides the balloon and its end runs the same placing
// again. The cross, the double click, the countdown and a remind-later choice end in close(), and
// closeEvent takes the picture along.
constexpr int kCountdownInterval = 1000; // ms
constexpr QSize kDesignSize(239, 196);
constexpr int kIconSize = 16;
constexpr int kCloseSize = 13;

// A cross in a rounded square; red while the mouse is over it.
QPixmap ClosePicture(bool hot)
{
    QPixmap picture(kCloseSize, kCloseSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(hot ? QColor(200, 40, 30) : QColor(110, 110, 110), 1));
    painter.setBrush(hot ? QColor(255, 225, 220) : Qt::transparent);
    // The half-pixel offset lets the one-pixel pen cover whole pixels: a line centred on 0.5 fills
    // 0 to 1, and the far edge at 12.5 fills the last of the 13 pixels.
    painter.drawRoundedRect(QRectF(0.5, 0.5, kCloseSize - 1, kCloseSize - 1), 2, 2);
    painter.setPen(QPen(hot ? QColor(200, 40, 30) : QColor(70, 70, 70), 1.6));
    // Both strokes run from 3.5 to 9.5, so they cross at 6.5, the middle of the 13-pixel picture.
    painter.drawLine(QPointF(3.5, 3.5), QPointF(9.5, 9.5));
    painter.drawLine(QPointF(9.5, 3.5), QPointF(3.5, 9.5));
    return picture;
}

// A small clock hand over a down arrow: "later".
// The remind-later button's picture: an arrow pointing down under a bar, in `colour`, on a transparent
// ground.
QImage RemindLaterPicture(const QColor& colour)
{
    QImage picture(9, 11, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF{QPointF(0.5, 4), QPointF(8.5, 4), QPointF(4.5, 9)});
    painter.drawRect(QRectF(0.5, 1, 8, 1.4));
    return picture;
}

// Measures the text without drawing it. Without wrapping, wrapWidth is ignored and just the line
// breaks in the text start new lines; with it, lines also break between words at wrapWidth.
QSize TextSize(const QFontMetrics& metrics, const QString& text, int wrapWidth, bool wrap)
{
    constexpr int kTall = 100000;
    const QRect bounds = wrap ? metrics.boundingRect(QRect(0, 0, wrapWidth, kTall), Qt::TextWordWrap, text)
                              : metrics.boundingRect(QRect(0, 0, kTall, kTall), 0, text);
    return bounds.size();
}

} // namespace

BalloonColours BalloonColours::Design()
{
    // Read at each call, so a balloon takes the palette in force when it is built and keeps those
    // colours in colours_.
    const QPalette palette = QGuiApplication::palette();
    return {palette.color(QPalette::ToolTipBase), palette.color(QPalette::ToolTipText), Qt::blue, Qt::black};
}

BalloonColours BalloonColours::Parse(std::string_view params)
{
    BalloonColours colours = Design();
    // The comparison is exact: "custom" in small letters leaves the design colours.
    if (GetStrValue(params, "ColorProject", kActionParamsSeparator) != "Custom")
        return colours;
    const auto read = [params](std::string_view name, const QColor& design) {
        return StringToColorDef(GetStrValue(params, name, kActionParamsSeparator), design);
    };
    colours.background = read("BackgroundColor", colours.background);
    colours.font = read("FontColor", colours.font);
    colours.hotFont = read("HotFontColor", colours.hotFont);
    colours.frame = read("FrameColor", colours.frame);
    return colours;
}

// The members are set up in the order of the header, so registration_ exists before the body runs
// and colours_ is ready for createControls. The registration is a member and lasts as long as the
// object, under the same kind and caption that ShowActWinFlat looks up.
TFrmAct_Win_Flat::TFrmAct_Win_Flat(PopupContext& context, const TScheduleInfo& info,
                                   const std::string& params)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), context_(context),
      registration_(context.openPopups, kWindowKind, PopupWindowCaption(info)), scheduleInfo_(info),
      showPosition_(PopupShowPosition::Parse(params)), colours_(BalloonColours::Parse(params))
{
    // The object must come from new, since closing deletes it. Hiding it for a drag is not a close
    // and leaves it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString::fromStdString(PopupWindowCaption(info)));
    // Set before createControls, which derives the bold title font from font().
    setFont(PopupSongTiFont());
    resize(kDesignSize);

    const PopupActionParams popupParams = PopupActionParams::Parse(params, 0);
    isTest_ = popupParams.isTest;
    // An overdue reminder keeps secondsLeft_ at 0 whatever the params say; ShowPopup then starts
    // no timer and the balloon waits for the user.
    if (popupParams.isAutoClose && !info.isOverdueRemind)
        secondsLeft_ = popupParams.autoCloseSec;
    const std::string suffix = isTest_ ? std::string("测试") : GetCountdownText(info);
    // A caption "Meeting" with the suffix "测试" gives "Meeting(测试)"; a blank suffix leaves the
    // caption without brackets. title_ stays as it is from here on, and each tick builds the
    // label's text from it.
    title_ = QString::fromStdString(IsBlank(suffix) ? info.Caption : info.Caption + "(" + suffix + ")");

    // Must come before the setText calls, as the labels are null until then.
    createControls();
    lblTitle_->setText(title_);
    lblText_->setText(
        QString::fromStdString(popupParams.isCustomNote ? popupParams.customNote : scheduleInfo_.Descript));

    const std::string skin = GetStrValue(params, "SkinFileName", kActionParamsSeparator);
    const std::filesystem::path skinFolder = std::filesystem::path(g_ResPath) / "Action_Win_Flat";
    // A name that leads out of the skin folder shows the built-in figure.
    picture_ = std::make_unique<TFrmAct_Win_FlatImage>(SharedPicture(
        FileInFolder(skinFolder, skin).value_or(std::filesystem::path()), "flat skin", LoadFlatSkin));
    connect(picture_.get(), &TFrmAct_Win_FlatImage::dragStarted, this, &QWidget::hide);
    connect(picture_.get(), &TFrmAct_Win_FlatImage::dragFinished, this,
            &TFrmAct_Win_Flat::SetArrowPosAndShowBalloon);
    // The signal closes the balloon, not the picture, so that closeEvent stops the countdown too.
    // Qt puts the deletion off to the event loop, so the picture outlives its own double-click
    // handler, which is still running here.
    connect(picture_.get(), &TFrmAct_Win_FlatImage::closeRequested, this, &QWidget::close);

    tmrExit_.setInterval(kCountdownInterval);
    // Precise: the countdowns of many open windows stay spread over the second instead of coming together.
    tmrExit_.setTimerType(Qt::PreciseTimer);
    connect(&tmrExit_, &QTimer::timeout, this, &TFrmAct_Win_Flat::tmrExitTimer);
}

// Defined here because the header merely declares TFrmAct_Win_FlatImage, and the unique_ptr needs
// the full type to delete it.
TFrmAct_Win_Flat::~TFrmAct_Win_Flat() = default;

void TFrmAct_Win_Flat::createControls()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours_.background);
    colours.setColor(QPalette::WindowText, colours_.font);
    colours.setColor(QPalette::Button, colours_.background);
    // Children inherit this palette, so the text label needs no colours of its own.
    setPalette(colours);

    iconBitmap_ = new QLabel(this);
    iconBitmap_->setFixedSize(kIconSize, kIconSize);
    iconBitmap_->setPixmap(SharedStandardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize, kIconSize));

    lblTitle_ = new TlkImage(this);
    QFont bold = font();
    bold.setBold(true);
    lblTitle_->setFont(bold);
    // A caption or note that holds markup is shown letter for letter instead of being read as rich
    // text.
    lblTitle_->setTextFormat(Qt::PlainText);
    lblTitle_->setCursor(Qt::PointingHandCursor);
    // Clicks on the title and the cross are handled in eventFilter; without the filter they would
    // do nothing here.
    lblTitle_->installEventFilter(this);
    const auto titleColour = [this](const QColor& colour) {
        QPalette titlePalette = lblTitle_->palette();
        titlePalette.setColor(QPalette::WindowText, colour);
        lblTitle_->setPalette(titlePalette);
    };
    connect(lblTitle_, &TlkImage::mouseEntered, this, [this, titleColour] { titleColour(colours_.hotFont); });
    connect(lblTitle_, &TlkImage::mouseLeft, this, [this, titleColour] { titleColour(colours_.font); });

    lblText_ = new QLabel(this);
    lblText_->setTextFormat(Qt::PlainText);
    lblText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    imgClose_ = new TlkImage(this);
    imgClose_->setFixedSize(kCloseSize, kCloseSize);
    imgClose_->setPixmap(ClosePicture(false));
    imgClose_->setToolTip(QStringLiteral("关闭"));
    imgClose_->installEventFilter(this);
    connect(imgClose_, &TlkImage::mouseEntered, this, [this] { imgClose_->setPixmap(ClosePicture(true)); });
    connect(imgClose_, &TlkImage::mouseLeft, this, [this] { imgClose_->setPixmap(ClosePicture(false)); });

    btnRemindLater_ = new TLKBtn(this);
    btnRemindLater_->SetColor(colours_.background);
    btnRemindLater_->SetTransparent(true);
    btnRemindLater_->SetPicNormal(RemindLaterPicture(QColor(60, 60, 60)));
    btnRemindLater_->SetPicDown(RemindLaterPicture(QColor(0, 0, 0)));
    btnRemindLater_->SetPicOver(RemindLaterPicture(colours_.hotFont));
    btnRemindLater_->SetAutosize(true);
    btnRemindLater_->setCursor(Qt::PointingHandCursor);
    btnRemindLater_->setToolTip(QStringLiteral("过期提醒"));
    pmRemindLater_ = CreateRemindLaterMenu(this);
    connect(btnRemindLater_, &TLKBtn::clicked, this, [this] {
        const QRect button = btnRemindLater_->geometry();
        // popup() returns at once, unlike exec(), so no nested event loop runs while the menu is
        // open. The button's geometry is in balloon coordinates, hence the balloon's own
        // mapToGlobal; top plus height puts the menu directly below the button.
        pmRemindLater_->popup(mapToGlobal(QPoint(button.left(), button.top() + button.height())));
    });
    connect(pmRemindLater_, &QMenu::triggered, this, &TFrmAct_Win_Flat::RemindLaterChosen);
}

QLabel* TFrmAct_Win_Flat::lblTitle() const
{
    // Not inline in the header, where TlkImage is just declared and cannot be converted to QLabel.
    return lblTitle_;
}

void TFrmAct_Win_Flat::ShowPopup()
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Move before SetArrowPosAndShowBalloon, which reads the picture's geometry to choose the
    // anchor.
    picture_->move(showPosition_.Place(picture_->size(), screen));
    picture_->show();
    SetArrowPosAndShowBalloon();
    // With 10 seconds the countdown is given 9, because the first tick comes a full second after
    // the start.
    if (secondsLeft_ > 0) {
        // The title shows the seconds left from the first tick on, and the last one closes the balloon.
        countdown_ = AutoCloseCountdown(secondsLeft_ - 1);
        tmrExit_.start();
    }
}

void TFrmAct_Win_Flat::SetArrowPosAndShowBalloon()
{
    // size() is the design size on the first call and the size of the last layout after a drag.
    // The timer is not touched, so time spent dragging counts.
    anchor_ = ChooseBalloonAnchor(picture_->geometry(), size());
    ShowBalloon();
}

void TFrmAct_Win_Flat::ShowBalloon()
{
    // The text may have changed since the last layout, as ticks add the seconds, so the title is
    // measured afresh.
    lblTitle_->adjustSize();
    // The title line is at least as high as the icon: a title 14 pixels high gives 16, one of 20
    // gives 20.
    const int titleLine = std::max(kIconSize, lblTitle_->height());

    const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
    const QString text = lblText_->text();
    // The text is first measured unwrapped. On a screen 1920 wide, a text of 1200 exceeds the half
    // of 960 and is wrapped there; one of 300, or of exactly 960, keeps its own lines.
    const bool wrap = TextSize(lblText_->fontMetrics(), text, halfScreen, false).width() > halfScreen;
    lblText_->setWordWrap(wrap);
    const QSize textSize = TextSize(lblText_->fontMetrics(), text, halfScreen, wrap);
    // Fixed to the size handed to LayoutBalloon, so label and frame agree.
    lblText_->setFixedSize(textSize);

    frame_ = LayoutBalloon(anchor_, lblTitle_->size(), titleLine, textSize);
    iconBitmap_->move(BalloonFrame::kIconLeft, frame_.iconTop);
    lblTitle_->move(BalloonFrame::kTitleLeft, frame_.titleTop);
    lblText_->move(BalloonFrame::kTextLeft, frame_.textTop);
    imgClose_->move(frame_.closeLeft, frame_.closeTop);
    btnRemindLater_->move(frame_.remindLater);
    setGeometry(frame_.window);
    // The mask cuts the window to the balloon's outline, so the corners of its rectangle neither
    // show nor take clicks.
    setMask(QRegion(frame_.outline.toFillPolygon().toPolygon()));
    show();
    // After a drag the window may keep its size while the outline changes, so a repaint is asked
    // for explicitly.
    update();
}

void TFrmAct_Win_Flat::tmrExitTimer()
{
    const AutoCloseCountdown::Step step = countdown_.Tick();
    if (step.close) {
        close();
        return;
    }
    lblTitle_->setText(QStringLiteral("%1(%2)").arg(title_).arg(step.secondsShown));
    // Just the label is resized on a tick; the balloon is laid out again in ShowBalloon.
    lblTitle_->adjustSize();
}

void TFrmAct_Win_Flat::RemindLaterChosen(const QAction* item)
{
    // A failure of the store is shown and logged; it never leaves the menu's handler.
    try {
        RemindLaterByMenuItem(item, scheduleInfo_, isTest_, context_.todayList);
    } catch (const std::exception& error) {
        WriteLog(std::string("Remind later failed: ") + error.what(), llError);
        MsnMsgError(QString::fromUtf8(error.what()));
    }
    // Outside the try block, so the balloon closes after a reported failure as well.
    close();
}

bool TFrmAct_Win_Flat::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, as other events are no QMouseEvent. Presses and other
    // buttons go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == imgClose_) {
            // Deletion waits for the event loop, so the cross that is being served still exists
            // when the filter returns.
            close();
            return true;
        }
        if (watched == lblTitle_) {
            // Opening the editor does not close the balloon.
            OpenRemindEditorLater(scheduleInfo_, context_.createEditor);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmAct_Win_Flat::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A two-pixel line clipped to the outline leaves a one-pixel frame inside it.
    painter.setClipPath(frame_.outline);
    painter.setPen(QPen(colours_.frame, 2));
    painter.setBrush(colours_.background);
    painter.drawPath(frame_.outline);
}

void TFrmAct_Win_Flat::closeEvent(QCloseEvent* event)
{
    // No tick may arrive between closing and the later deletion.
    tmrExit_.stop();
    // The picture has no parent window and would stay on the desktop. close() just hides it;
    // picture_ owns it and frees it with the balloon, so it must not get WA_DeleteOnClose.
    picture_->close();
    QWidget::closeEvent(event);
}

TFrmAct_Win_Flat* ShowActWinFlat(const TScheduleInfo& info, const std::string& params, PopupContext& context)
{
    // Tested before the constructor, which registers the same key. Reminders that yield the same
    // caption count as one.
    if (context.openPopups.Contains(TFrmAct_Win_Flat::kWindowKind, PopupWindowCaption(info)))
        return nullptr;
    // The window frees itself on closing; the caller must not delete it.
    auto* balloon = new TFrmAct_Win_Flat(context, info, params);
    balloon->ShowPopup();
    return balloon;
}

} // namespace almanest
