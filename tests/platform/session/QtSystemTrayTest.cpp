// Tests of the desktop's system tray as Qt finds it.
#include "platform/session/QtSystemTray.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace almanest {
namespace {

TEST(QtSystemTray, OnlyX11TellsTheProgramOfATrayThatStartsLater)
{
    EXPECT_EQ(QtSystemTray().CanAppearLater(), QGuiApplication::platformName() == QLatin1String("xcb"))
        << QGuiApplication::platformName().toStdString();
}

} // namespace
} // namespace almanest
