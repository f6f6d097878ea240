// The splash window.
#include "ui/main/SplashWindow.h"

#include "store/accounts/SessionPaths.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace almanest {

// Supplies the start-up picture and the window that shows it. The constructor loads or draws the
// picture once, and each paint only copies it. Fonts and widgets are used, so the QApplication
// must exist first.
QImage SplashPicture()
{
    QImage picture(QString::fromStdString(g_ResPath + "Splash.png"));
    // Null for a missing file and for one that cannot be decoded. A loaded picture keeps its own
    // size.
    if (!picture.isNull())
        return picture;
    picture = QImage(TFrmSplash::kWidth, TFrmSplash::kHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient background(0, 0, 0, TFrmSplash::kHeight);
    background.setColorAt(0, QColor(0x2E, 0x5C, 0x9A));
    background.setColorAt(1, QColor(0x9F, 0xC3, 0xE8));
    painter.fillRect(picture.rect(), background);
    painter.setPen(Qt::white);
    QFont title = QApplication::font();
    title.setPixelSize(44);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 70, TFrmSplash::kWidth, 60), Qt::AlignCenter, QStringLiteral("Almanest"));
    QFont subtitle = QApplication::font();
    subtitle.setPixelSize(18);
    painter.setFont(subtitle);
    painter.drawText(QRect(0, 135, TFrmSplash::kWidth, 30), Qt::AlignCenter,
                     QStringLiteral("提醒簿 · 农历日历"));
    subtitle.setPixelSize(12);
    painter.setFont(subtitle);
    painter.drawText(QRect(0, 230, TFrmSplash::kWidth, 24), Qt::AlignCenter, QStringLiteral("正在启动……"));
    return picture;
}

TFrmSplash::TFrmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(SplashPicture())
{
    setFixedSize(kWidth, kHeight);
}

void TFrmSplash::ShowNow()
{
    // On a 1920 x 1080 screen at the origin, (959, 539) less (204, 138) puts the corner at (755,
    // 401). Without a screen the window is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // show() alone leaves painting to the event loop, so the picture is painted and pending events
    // are handled here.
    show();
    repaint();
    QCoreApplication::processEvents();
}

void TFrmSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

} // namespace almanest
