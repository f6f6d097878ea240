// The one "may this reminder be opened" check on the assembled main window: the today page's reminder links
// and the calendar page's links ask the reminder's password and then the password of its locked group,
// and open the editor only when both were given.
#include "foundation/reminders/ScheduleInfo.h"
#include "store/reminders/RemindType.h"
#include "ui/ProgramFixture.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/calendar/CalendarPage.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/today/TodayPage.h"
#include "ui/widgets/SafeEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace almanest {
namespace {

const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);

class ReminderOpenCheckTest : public test::ProgramTest {
protected:
    void SetUp() override
    {
        AddAccount("甲", "", true);
        program_ = NewProgram();
        ASSERT_TRUE(program_->Login());
        TRemindDB& db = program_->MainWindow().RemindDB();
        TRemindType group;
        group.Caption = "私事";
        group.Parent = kRootGroupId;
        group.Level = 1;
        group.Password = "组口令";
        const int32_t locked = db.Groups().AddGroup(group);
        TScheduleInfo info;
        InitScheduleInfo(info);
        info.Caption = "看医生";
        info.Parent = static_cast<uint32_t>(locked);
        info.StartTime = kNow + EncodeTime(1, 0, 0, 0);
        info.isUseTime = true;
        info.Enabled = true;
        info.ShowInCalendar = true;
        info.isSecurity = true;
        info.Password = "提醒口令";
        UpdateNextTrigger(info, Now());
        ASSERT_TRUE(db.Reminders().SaveReminder(true, info));
        db.Today().RefreshTodaySpecial(info, 0);
        id_ = info.ID;
    }

    void TearDown() override
    {
        program_.reset();
        ProgramTest::TearDown();
    }

    // Answers the next prompt, which must ask `question`, with the password; an empty one cancels.
    void Answer(const QString& question, const QString& password)
    {
        script_.Then<TFrmInputPwd>([question, password](TFrmInputPwd& prompt) {
            EXPECT_EQ(prompt.lblCaption()->text(), question);
            if (password.isEmpty()) {
                prompt.btnCancel()->click();
                return;
            }
            prompt.edtPwd()->SetText(password);
            prompt.btnOK()->click();
        });
    }

    // Opens the reminder three times: refused at its own password, refused at its group's password, and
    // given both, when the editor opens.
    void ChecksBothPasswords(const std::function<void()>& click)
    {
        // What the click opens runs once the click is over.
        const auto open = [&click] {
            click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        };
        const QString reminderQuestion = QStringLiteral("请输入提醒的密码：");
        const QString groupQuestion = QStringLiteral("请输入此群组的密码：");
        Answer(reminderQuestion, {});
        open();
        Answer(reminderQuestion, QStringLiteral("提醒口令"));
        Answer(groupQuestion, {});
        open();
        Answer(reminderQuestion, QStringLiteral("提醒口令"));
        Answer(groupQuestion, QStringLiteral("组口令"));
        int editors = 0;
        script_.Then<TFrmNewRemind>([&editors](TFrmNewRemind& editor) {
            ++editors;
            EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("edtCaption"))->text(),
                      QStringLiteral("看医生"));
            editor.reject();
        });
        open();
        EXPECT_EQ(editors, 1);
        EXPECT_EQ(script_.Remaining(), 0u);
        EXPECT_EQ(script_.Unexpected(), 0);
    }

    ClockOverride clock_{kNow};
    test::DialogScript script_;
    int32_t id_ = 0;
};

TEST_F(ReminderOpenCheckTest, TheTodayPageAsksTheReminderAndTheGroupPassword)
{
    TFrmAlmanest3& window = program_->MainWindow();
    window.ShowPage(mpToday);
    TodayPage* page = window.TodayPageWidget();
    ASSERT_NE(page->Item(TodayPage::Remind, QStringLiteral("看医生")), nullptr);
    ChecksBothPasswords([page] { page->Item(TodayPage::Remind, QStringLiteral("看医生"))->click(); });
}

TEST_F(ReminderOpenCheckTest, TheCalendarPageAsksTheReminderAndTheGroupPassword)
{
    TFrmAlmanest3& window = program_->MainWindow();
    window.ShowPage(mpCalendar);
    CalendarPage* page = window.CalendarPageWidget();
    ASSERT_NE(page, nullptr);
    const QString link = QStringLiteral("ID=%1").arg(id_);
    ChecksBothPasswords([page, link] { page->OpenLink(link); });
}

} // namespace
} // namespace almanest
