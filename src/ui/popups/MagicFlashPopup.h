// The magic emoticon pop-up: an animated picture (GIF, APNG or WebP, whatever the image plug-ins read)
// played in the middle of the screen for a fixed time over a picture of the screen it covers, so that it
// seems to float over the desktop; without a picture a built-in alarm clock rings. It shows no text and
// offers no remind-later.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "ui/popups/PopupContext.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <string>
#include <string_view>

class QMovie;

namespace almanest {

struct MagicFlashParams {
    static constexpr int kDefaultWidth = 500;
    static constexpr int kDefaultHeight = 400;
    static constexpr int kDefaultDelaySeconds = 15;
    // The picture played when the chosen one does not exist.
    static constexpr char kFallbackSkin[] = "休息一会01";

    std::string skinFile;      // SkinFile: the picture's name without extension
    int width = kDefaultWidth; // Width and Height: both, or else both defaults
    int height = kDefaultHeight;
    int delaySeconds = kDefaultDelaySeconds; // DelayTimes

    // Numbers that are missing, no number or not above 0 give the defaults.
    static MagicFlashParams Parse(std::string_view params);
};

// The animated picture named `skinFile` in the folder with one of the extensions ".gif", ".png", ".apng" or
// ".webp" (letter case ignored), else the fallback picture; an empty path when neither exists.
std::filesystem::path FindMagicFlashMovie(const std::filesystem::path& folder, std::string_view skinFile);

class TFrmAct_Win_MagicFlash : public QWidget {
    Q_OBJECT

public:
    static constexpr char kWindowKind[] = "TFrmAct_Win_MagicFlash";

    // A window without owner for the fired record playing the picture at `movie`; when the path is empty or
    // the picture cannot be read it plays a built-in ringing alarm clock instead. It frees itself when it
    // closes.
    TFrmAct_Win_MagicFlash(PopupContext& context, const TScheduleInfo& info, const MagicFlashParams& params,
                           const std::filesystem::path& movie);
    ~TFrmAct_Win_MagicFlash() override;

    // Centres the window on the screen, takes the picture of the screen below it, shows it without taking
    // the focus and starts the picture and the display time.
    void ShowFlash();

    // The animation; nullptr when the built-in alarm clock plays.
    QMovie* movie() const { return movie_; }
    // The built-in alarm clock's next frame (its timer's handler).
    void ringStep();
    bool isCounting() const { return tmr_.isActive(); }
    int displayMilliseconds() const { return tmr_.interval(); }

    // The display time's handler, public so that tests drive the window without waiting.
    void tmrTimer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintRingingClock(QPainter& painter) const;

    PopupRegistration registration_;
    QPixmap screenPicture_;
    QMovie* movie_ = nullptr;
    QTimer tmr_;
    QTimer ringTimer_;
    int ringFrame_ = 0;
};

// Opens the window for a fired reminder with its action's params and returns at once; it lives on by itself
// and closes after its display time. Nothing opens (nullptr) when this reminder's window is open already.
TFrmAct_Win_MagicFlash* ShowMagicFlash(const TScheduleInfo& info, const std::string& params,
                                       PopupContext& context);

} // namespace almanest
