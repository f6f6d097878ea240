// The screenshot maker: opens the program's windows on the display (scripts/screenshots.sh gives it an Xvfb
// server), each maker with its own fixture of fakes and scratch stores, and writes their pictures into the
// folder given. The makers run as GoogleTest cases, so one that fails says where and goes on with the next.
//   make_screenshots FOLDER [--gtest_filter=PATTERN]
#include "ScreenshotSupport.h"
#include "ui/widgets/FontSetup.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_screenshots FOLDER [--gtest_filter=PATTERN]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make the folder %s\n", argv[1]);
        return 1;
    }
    almanest::SetScreenshotFolder(folder);
    QApplication application(argc, argv);
    almanest::SetUpProgramFonts();
    return RUN_ALL_TESTS();
}
