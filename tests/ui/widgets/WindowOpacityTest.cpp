// Tests of whole-window translucency on Qt's platforms.
#include "ui/widgets/WindowOpacity.h"

#include <QString>
#include <gtest/gtest.h>

namespace almanest {
namespace {

struct OpacityPlatform {
    const char* name;
    bool translucent;
};

TEST(PlatformHasWindowOpacity, X11MakesWindowsTranslucentAndWaylandLeavesItToTheCompositor)
{
    // "wayland-egl" is listed beside "wayland" so that a function ruling out only the exact name
    // "wayland" fails the third row. The streamed name tells which row broke.
    const OpacityPlatform cases[] = {{"xcb", true}, {"wayland", false}, {"wayland-egl", false}};
    for (const OpacityPlatform& row : cases)
        EXPECT_EQ(PlatformHasWindowOpacity(QString::fromLatin1(row.name)), row.translucent) << row.name;
}

} // namespace
} // namespace almanest
