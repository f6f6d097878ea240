// TFrmSplash, the splash window of start-up: a borderless 410 x 277 picture in the middle of the screen,
// shown while the main window is made.
#pragma once

#include <QImage>
#include <QWidget>

namespace almanest {

class TFrmSplash : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 410;
    static constexpr int kHeight = 277;

    TFrmSplash();

    // Shows the window centred and paints it at once.
    void ShowNow();

    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// The splash picture: "Splash.png" of the program's Res folder when it is there, otherwise one drawn here.
QImage SplashPicture();

} // namespace almanest
