// Tests of the network time dialog against a loopback time server with the fake clock setter, of its
// difference text, and of the quick-reminder note dialog.
#include "ui/nettime/NetTimeDialog.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/calendar/SystemClockSetter.h"
#include "foundation/settings/IniKeys.h"
#include "platform/clock/FakeSystemClockSetter.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackSntpServer.h"
#include "ui/DialogScript.h"
#include "ui/editor/QuickReminderNoteDialog.h"
#include "ui/nettime/NetTimeDifference.h"
#include "ui/services/MessageBoxService.h"
#include "ui/services/ScriptedMessageBoxService.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <chrono>
#include <gtest/gtest.h>

namespace almanest::test {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Checks the path from a measured clock offset to the words shown and the clock set. The offset is
// the computer's time minus the server's in milliseconds, so a positive one means the computer is
// fast. The dialog tests run against a loopback server and a computer clock fixed 2.5 s ahead of
// it, with a fake setter recording what would be set. The last test is separate and drives the
// reminder note dialog by a script.
struct DifferenceCase {
    int64_t offset;
    const char* text;
};

class NetTimeDifferenceTest : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(NetTimeDifferenceTest, TellsTheOffsetInWords)
{
    EXPECT_EQ(NetTimeDifferenceText(GetParam().offset), GetParam().text);
}

// The sign picks 快 or 慢, and a part that is zero is left out: -3000 has no milliseconds and 250 no
// seconds. Seconds are not carried into minutes, so -61001 reads 61秒1毫秒.
INSTANTIATE_TEST_SUITE_P(Offsets, NetTimeDifferenceTest,
                         ::testing::Values(DifferenceCase{0, "非常精确"},
                                           DifferenceCase{2500, "快 2秒500毫秒"},
                                           DifferenceCase{-3000, "慢 3秒"}, DifferenceCase{250, "快 250毫秒"},
                                           DifferenceCase{-999, "慢 999毫秒"},
                                           DifferenceCase{-61001, "慢 61秒1毫秒"}));

// A TDateTime counts days, and 2.5 s is not an exact fraction of a day in binary, so the result
// has to be rounded to whole milliseconds rather than cut off.
TEST(ClockOffsetTest, CountsWholeMillisecondsOfTheClock)
{
    const TDateTime server = EncodeDateTime(2026, 1, 1, 8, 0, 0, 0);
    EXPECT_EQ(ClockOffsetMSecs(EncodeDateTime(2026, 1, 1, 8, 0, 2, 500), server), 2500);
    EXPECT_EQ(ClockOffsetMSecs(EncodeDateTime(2026, 1, 1, 7, 59, 57, 0), server), -3000);
}

// These three are initialized in the order they stand, each from the one before, so they must not
// be reordered. Reading the server time once keeps the server's reply and the expected values in
// step.
const system_clock::time_point kServerTime = PlausibleServerTime();
const TDateTime kLocalServerTime = SystemTimeToDateTime(kServerTime);
const TDateTime kComputerTime = kLocalServerTime + 2.5 / 86400; // 2.5 s ahead of the server

QString Shown(std::string_view pattern, TDateTime moment)
{
    return QString::fromStdString(FormatDateTime(pattern, moment));
}

SntpReplyScript ReplyAt(system_clock::time_point time)
{
    SntpReplyScript script;
    script.serverTime = time;
    return script;
}

// The fake setter is installed after the members below are built and the previous one is put back
// before they go, so no test leaves its fake behind or touches the real clock. The boxes are
// declared before their override, and so outlive it.
class AdjustNetTimeTest : public ::testing::Test {
protected:
    AdjustNetTimeTest() { previousSetter = InstallSystemClockSetter(clockSetter); }
    ~AdjustNetTimeTest() override { InstallSystemClockSetter(previousSetter); }

    // Dialogs made in one test share this file, which is how a later one finds the server an
    // earlier one stored.
    std::string SettingFile() const { return (sandbox.folder().path() / "Setting.ini").string(); }

    AppPathsSandbox sandbox;
    ClockOverride clock{kComputerTime};
    std::shared_ptr<FakeSystemClockSetter> clockSetter = std::make_shared<FakeSystemClockSetter>();
    std::shared_ptr<SystemClockSetter> previousSetter;
    ScriptedMessageBoxService boxes;
    MessageBoxServiceOverride boxOverride{boxes};
    LoopbackSntpServer server{ReplyAt(kServerTime)};
};

// Only the clock the dialog reads is fixed; the exchange with the server takes real time. The
// offset therefore falls short of 2500 by half the round trip, and the test accepts a range. If
// the check took 18 ms, maxHalfTrip is 10 and offsets from 2489.5 to 2500.5 pass.
TEST_F(AdjustNetTimeTest, ACheckShowsTheOffsetAndOkSetsTheClockByIt)
{
    TFrmAdjustNetTime dialog(SettingFile());
    EXPECT_EQ(dialog.windowTitle(), "网络对时");
    EXPECT_EQ(dialog.cbbServer()->count(), 15);
    EXPECT_EQ(dialog.lblNowTime()->text(), Shown("yyyy-mm-dd hh:nn:ss", kComputerTime));
    dialog.cbbServer()->setCurrentText(QString::fromStdString(server.HostText()));
    const auto started = std::chrono::steady_clock::now();
    dialog.btnAdjust()->click();
    // The server's time counts from the reply's arrival, half the round trip after the server's stamp; the
    // round trip is at most the time the check took, however loaded the machine is.
    const double maxHalfTrip =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() / 2 + 1;

    // (Half a millisecond more for the rounding of the values compared.)
    EXPECT_NEAR(static_cast<double>(dialog.OffsetMSecs()), 2500.0 - maxHalfTrip / 2, maxHalfTrip / 2 + 0.5);
    EXPECT_TRUE(dialog.lblInterval()->text().startsWith(QStringLiteral("快 2秒")));
    EXPECT_EQ(dialog.lblNowTime()->text(), Shown("yyyy-mm-dd hh:nn:ss.zzz", kComputerTime));
    // The milliseconds are left out of the comparison because they move with the round trip.
    EXPECT_TRUE(dialog.lblNetTime()->text().startsWith(Shown("yyyy-mm-dd hh:nn:ss", kLocalServerTime) + "."));
    // The server is stored by the check itself, before OK is pressed.
    EXPECT_EQ(IniReadString("system", "AdjustNetTimeServer", "", SettingFile()), server.HostText());

    dialog.btnOK()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(clockSetter->Requests().size(), 1u);
    // The same range in days, 86400000 ms to a day: taking an offset of 2490 from a clock 2500
    // ahead sets it 10 ms past the server's stamp.
    EXPECT_NEAR(clockSetter->Requests()[0], kLocalServerTime + maxHalfTrip / 2 / 86400000,
                (maxHalfTrip / 2 + 0.5) / 86400000);
    EXPECT_TRUE(boxes.requests().empty());

    // The server of the last successful check is offered first next time.
    TFrmAdjustNetTime again(SettingFile());
    EXPECT_EQ(again.cbbServer()->currentText().toStdString(), server.HostText());
}

TEST_F(AdjustNetTimeTest, OkWithoutASuccessfulCheckLeavesTheClockAlone)
{
    // With no check made, OK just closes the dialog as accepted.
    TFrmAdjustNetTime unchecked(SettingFile());
    unchecked.btnOK()->click();
    EXPECT_EQ(unchecked.result(), QDialog::Accepted);

    LoopbackSntpServer silent([] {
        SntpReplyScript script;
        script.silent = true;
        return script;
    }());
    TFrmAdjustNetTime dialog(SettingFile());
    dialog.cbbServer()->setCurrentText(QString::fromStdString(server.HostText()));
    dialog.btnAdjust()->click();
    // Shows that the first check worked; otherwise the zero expected further down would prove
    // nothing.
    ASSERT_NE(dialog.OffsetMSecs(), 0);
    // A failed second check cancels the first.
    dialog.cbbServer()->setCurrentText(QString::fromStdString(silent.HostText()));
    // The answer is queued before the click, since the box is asked for while the click is being
    // handled.
    boxes.answer(QMessageBox::Ok);
    dialog.btnAdjust()->click();
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "连接服务器失败！");
    EXPECT_EQ(dialog.OffsetMSecs(), 0);
    EXPECT_TRUE(dialog.lblNetTime()->text().isEmpty());
    // The failed check does not replace the stored server with the silent one.
    EXPECT_EQ(IniReadString("system", "AdjustNetTimeServer", "", SettingFile()), server.HostText());
    dialog.btnOK()->click();
    // The setter is shared, so this covers both dialogs of the test.
    EXPECT_TRUE(clockSetter->Requests().empty());
}

TEST_F(AdjustNetTimeTest, AClockThatCannotBeSetIsReportedAndTheDialogStaysOpen)
{
    // The setter still records the request and then reports failure, so one request and one
    // message are expected together.
    clockSetter->SetResult(false);
    TFrmAdjustNetTime dialog(SettingFile());
    dialog.cbbServer()->setCurrentText(QString::fromStdString(server.HostText()));
    dialog.btnAdjust()->click();
    boxes.answer(QMessageBox::Ok);
    dialog.btnOK()->click();
    EXPECT_EQ(clockSetter->Requests().size(), 1u);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "设置系统时间失败！");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST(QuickRemindNoteTest, OkGivesTheMemoAndCancelKeepsTheText)
{
    // The steps are used in the order the dialogs open: the first two serve the two
    // InputQuickRemindNote calls, the third QuickRemindNote.
    DialogScript script;
    script.Then<TFrmQuickRemindInputNote>([](TFrmQuickRemindInputNote& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "快速提醒");
        EXPECT_EQ(dialog.mmoNote()->toPlainText(), "旧的");
        dialog.mmoNote()->setPlainText(QStringLiteral("带上钥匙\n和雨伞"));
        dialog.btnOK()->click();
    });
    script.Then<TFrmQuickRemindInputNote>([](TFrmQuickRemindInputNote& dialog) {
        dialog.mmoNote()->setPlainText(QStringLiteral("不要这个"));
        dialog.btnCancel()->click();
    });
    script.Then<TFrmQuickRemindInputNote>(
        [](TFrmQuickRemindInputNote& dialog) { dialog.btnCancel()->click(); });

    QString text = QStringLiteral("旧的");
    EXPECT_TRUE(InputQuickRemindNote(nullptr, text));
    EXPECT_EQ(text, QStringLiteral("带上钥匙\n和雨伞"));
    // The second step types new text before it cancels, so an unchanged string shows that the edit
    // was dropped.
    EXPECT_FALSE(InputQuickRemindNote(nullptr, text));
    EXPECT_EQ(text, QStringLiteral("带上钥匙\n和雨伞"));
    EXPECT_EQ(QuickRemindNote(nullptr), std::nullopt);
    // No step was left over and no dialog opened beyond the three scripted.
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);
}

} // namespace
} // namespace almanest::test
