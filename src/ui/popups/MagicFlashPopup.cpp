// The magic emoticon pop-up: an animated picture (GIF, APNG or WebP, whatever the image plug-ins read)
// played in the middle of the screen for a fixed time over a picture of the screen it covers, so that it
// seems to float over the desktop; without a picture a built-in alarm clock rings. It shows no text and
// offers no remind-later.
#include "ui/popups/MagicFlashPopup.h"

#include "foundation/text/StringRoutines.h"
#include "store/accounts/SessionPaths.h"
#include "ui/popups/PopupSkinPictures.h"
#include "ui/popups/PopupWindowCaption.h"

#include <QGuiApplication>
#include <QMovie>
#include <QPainter>
#include <QScreen>
#include <array>
#include <cmath>
#include <memory>
#include <system_error>

namespace almanest {

namespace {

// Plays an animation, or a rocking clock, in a centred window that closes itself after a set time.
// The params give size, duration and picture name; the search turns the name into a path, and an
// empty path or unreadable picture leaves movie_ null, which selects the clock both when starting
// and when painting. The constructor starts nothing, so ShowFlash must follow: it takes the
// screen's picture, shows the window and starts the timers. New movie frames and ring steps merely
// ask for a repaint, and paintEvent builds the whole window afresh.
constexpr int kRingFrameMs = 60;
constexpr double kRingDegrees = 12;
// Radians per frame: a full swing of 2π takes about 7 frames, or some 420 ms at 60 ms a frame.
constexpr double kRingPhaseStep = 0.9;

constexpr std::array<const char*, 4> kMovieExtensions = {".gif", ".png", ".apng", ".webp"};

// Zero doubles as the mark for a missing or unreadable number, so "0" and "-5" give the default
// too.
int PositiveOr(std::string_view params, std::string_view name, int defaultValue)
{
    const int32_t value = StrToIntSafe(GetStrValue(params, name, kActionParamsSeparator), 0);
    return value > 0 ? value : defaultValue;
}

bool SameName(const QString& a, std::string_view b)
{
    // Built from pointer and length, because a string_view need not end in a null character.
    return a.compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

// Compares the name with the file name without its extension, ignoring case: "cat" finds
// "Cat.GIF", while "cat.gif" does not. Subfolders are not entered, and if several files match, the
// first in directory order wins, an order the file system decides.
std::filesystem::path FindPicture(const std::filesystem::path& folder, std::string_view baseName)
{
    std::error_code error;
    // With the error code a missing folder yields no entries instead of an exception, so the
    // result is an empty path.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& file = entry.path();
        if (!entry.is_regular_file(error) ||
            !SameName(QString::fromStdString(file.stem().string()), baseName))
            continue;
        const QString extension = QString::fromStdString(file.extension().string());
        for (const char* wanted : kMovieExtensions) {
            if (SameName(extension, wanted))
                return file;
        }
    }
    return {};
}

} // namespace

MagicFlashParams MagicFlashParams::Parse(std::string_view params)
{
    MagicFlashParams result;
    result.skinFile = GetStrValue(params, "SkinFile", kActionParamsSeparator);
    result.delaySeconds = PositiveOr(params, "DelayTimes", kDefaultDelaySeconds);
    const int width = PositiveOr(params, "Width", 0);
    const int height = PositiveOr(params, "Height", 0);
    // The size is taken as a pair: Width=300 without a valid Height leaves both defaults in place.
    if (width > 0 && height > 0) {
        result.width = width;
        result.height = height;
    }
    return result;
}

std::filesystem::path FindMagicFlashMovie(const std::filesystem::path& folder, std::string_view skinFile)
{
    if (!IsBlank(skinFile)) {
        if (std::filesystem::path movie = FindPicture(folder, skinFile); !movie.empty())
            return movie;
    }
    // Reached for a blank name as well as for one without a file. If this finds nothing either,
    // the empty path brings up the clock.
    return FindPicture(folder, MagicFlashParams::kFallbackSkin);
}

TFrmAct_Win_MagicFlash::TFrmAct_Win_MagicFlash(PopupContext& context, const TScheduleInfo& info,
                                               const MagicFlashParams& params,
                                               const std::filesystem::path& movie)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      registration_(context.openPopups, kWindowKind, PopupWindowCaption(info))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QString::fromStdString(PopupWindowCaption(info)));
    setFixedSize(params.width, params.height);
    if (!movie.empty()) {
        auto candidate = std::make_unique<QMovie>(QString::fromStdString(movie.string()));
        // A file the image plug-ins cannot read is dropped with the unique_ptr and movie_ stays
        // null.
        if (candidate->isValid()) {
            // The window becomes owner before the unique_ptr lets go, so the movie has an owner
            // throughout.
            candidate->setParent(this);
            movie_ = candidate.release();
            movie_->setCacheMode(QMovie::CacheAll);
            // qOverload picks the update() without arguments; the frame number of the signal is
            // not needed.
            connect(movie_, &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
        }
    }
    ringTimer_.setInterval(kRingFrameMs);
    connect(&ringTimer_, &QTimer::timeout, this, &TFrmAct_Win_MagicFlash::ringStep);
    tmr_.setSingleShot(true);
    tmr_.setInterval(params.delaySeconds * 1000);
    // Precise: the closings of many open windows stay spread over the second instead of coming together.
    tmr_.setTimerType(Qt::PreciseTimer);
    connect(&tmr_, &QTimer::timeout, this, &TFrmAct_Win_MagicFlash::tmrTimer);
}

TFrmAct_Win_MagicFlash::~TFrmAct_Win_MagicFlash() = default;

void TFrmAct_Win_MagicFlash::ShowFlash()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    move((area.width() - width()) / 2, (area.height() - height()) / 2);
    // Without a compositor the picture of the screen stands in for the transparent background.
    screenPicture_ = screen->grabWindow(0, x(), y(), width(), height());
    // Shown after the grab, or the window could appear in its own background picture.
    show();
    if (movie_ != nullptr)
        movie_->start();
    else
        ringTimer_.start();
    tmr_.start();
}

void TFrmAct_Win_MagicFlash::ringStep()
{
    ++ringFrame_;
    update();
}

void TFrmAct_Win_MagicFlash::tmrTimer()
{
    // Keeps ring steps from arriving between closing and the deletion that follows in the event
    // loop; stopping a timer that never ran does no harm.
    ringTimer_.stop();
    tmr_.stop();
    close();
}

void TFrmAct_Win_MagicFlash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces pixels, alpha included. Blended normally, a transparent fill would
    // change nothing and the previous frame would shine through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    if (!screenPicture_.isNull())
        painter.drawPixmap(0, 0, screenPicture_);
    // Back to blending, so that the transparent parts of the frame or clock show the background.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (movie_ == nullptr) {
        paintRingingClock(painter);
        return;
    }
    const QImage frame = movie_->currentImage();
    // Until the movie has delivered a frame, just the background is seen.
    if (frame.isNull())
        return;
    // The picture keeps its size, shrunk to fit when it is larger than the window, in the middle.
    const QSize shown = frame.size().boundedTo(size()) == frame.size()
                            ? frame.size()
                            : frame.size().scaled(size(), Qt::KeepAspectRatio);
    // In a window of 400 x 300, a frame of 800 x 300 shrinks to 400 x 150 and starts at (0, 75).
    const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame);
}

void TFrmAct_Win_MagicFlash::paintRingingClock(QPainter& painter) const
{
    // The clock rocks about the middle of its feet, twice as large as on the desktop.
    static const QImage clock = DefaultFlatFigure();
    // Frame 0 stands upright, frame 1 leans 12 * sin(0.9), about 9.4 degrees; the lean never
    // exceeds 12.
    const double angle = kRingDegrees * std::sin(ringFrame_ * kRingPhaseStep);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the feet, so rotate() turns about them. With a window 300 high and a
    // clock of 100, the feet stand at 250 and the doubled clock reaches up to 50, centred when
    // upright.
    painter.translate(width() / 2.0, (height() + 2.0 * clock.height()) / 2.0);
    painter.rotate(angle);
    painter.drawImage(
        QRectF(-clock.width(), -2.0 * clock.height(), 2.0 * clock.width(), 2.0 * clock.height()), clock);
}

TFrmAct_Win_MagicFlash* ShowMagicFlash(const TScheduleInfo& info, const std::string& params,
                                       PopupContext& context)
{
    // Tested before the window is built, as its constructor registers under this kind and caption.
    if (context.openPopups.Contains(TFrmAct_Win_MagicFlash::kWindowKind, PopupWindowCaption(info)))
        return nullptr;
    const MagicFlashParams flashParams = MagicFlashParams::Parse(params);
    const std::filesystem::path folder = std::filesystem::path(g_ResPath) / "Action_Win_MagicFlash";
    // Must come from new: WA_DeleteOnClose deletes the window after tmrTimer closes it.
    auto* window = new TFrmAct_Win_MagicFlash(context, info, flashParams,
                                              FindMagicFlashMovie(folder, flashParams.skinFile));
    window->ShowFlash();
    return window;
}

} // namespace almanest
