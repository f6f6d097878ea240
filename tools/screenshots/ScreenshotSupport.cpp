// What every screenshot maker shares: the picture folder, settling and saving.
#include "ScreenshotSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QPalette>
#include <QTimer>
#include <gtest/gtest.h>

namespace almanest {
namespace {

QString& Folder()
{
    // Made on the first call and empty until SetScreenshotFolder() fills it, which main() does
    // before the makers run.
    static QString folder;
    return folder;
}

} // namespace

void SetScreenshotFolder(const QString& folder)
{
    Folder() = folder;
}

QString ScreenshotFolder()
{
    return Folder();
}

Backdrop::Backdrop(const QRect& area) : QWidget(nullptr, Qt::FramelessWindowHint)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(58, 110, 165));
    setPalette(colours);
    setGeometry(area);
    show();
}

void Settle()
{
    QEventLoop loop;
    // A running event loop handles paint events and timers during the 700 ms; a plain sleep would
    // leave the windows unpainted.
    QTimer::singleShot(700, &loop, &QEventLoop::quit);
    loop.exec();
}

void SaveScreenshot(const QPixmap& picture, const QString& name)
{
    // A null picture ends this function alone: the calling maker goes on with its next step.
    ASSERT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_TRUE(picture.save(QDir(ScreenshotFolder()).filePath(name), "PNG")) << name.toStdString();
}

} // namespace almanest
