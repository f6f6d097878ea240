// Tests of the about box: its texts and what its links do.
#include "ui/main/AboutBox.h"

#include "AlmanestVersion.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace almanest {
namespace {

TEST(AboutBox, LinksOpenTheirAddressesAndTheFooterAsksForTheMainWindow)
{
    TFrmAbout about;
    std::vector<QUrl> opened;
    // Replaces the opener, so the clicks below are recorded here.
    about.SetUrlOpener([&](const QUrl& url) { opened.push_back(url); });
    // A spy counts only signals emitted after its creation, so it must exist before the footer is
    // clicked.
    QSignalSpy footer(&about, &TFrmAbout::showMainWindowRequested);
    EXPECT_EQ(about.windowTitle(), "关于...");
    EXPECT_EQ(about.lblVersion()->text(), QStringLiteral("Ver ") + kAlmanestVersion);
    QTest::mouseClick(about.lblMail(), Qt::LeftButton);
    QTest::mouseClick(about.lblHomePage(), Qt::LeftButton);
    QTest::mouseClick(about.lblFooter(), Qt::LeftButton);
    // Three clicks give two addresses because the footer emits a signal instead of opening one.
    // The assertion also guards the indexing below.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    EXPECT_EQ(opened[1].toString(), kHomePage);
    EXPECT_EQ(footer.count(), 1);
    EXPECT_FALSE(AboutPicture().isNull());
}

} // namespace
} // namespace almanest
