// Tests of the windows around a session: opening or closing the user's data closes the session's windows
// only, never the program's own (its slide-in messages, the account list that changes the logged-on user).
#include "ui/DialogScript.h"
#include "ui/ProgramFixture.h"
#include "ui/TypeText.h"
#include "ui/accounts/AccountDialog.h"
#include "ui/accounts/AccountListDialog.h"
#include "ui/widgets/MsnMsgForm.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace almanest {
namespace {

class SessionWindowsTest : public test::ProgramTest {
protected:
    // Clicks the button once the step that asks for it has returned: the click may run a dialog of its own.
    static void ClickLater(QPushButton* button)
    {
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    ClockOverride clock_{EncodeDateTime(2026, 12, 16, 10, 0, 0, 0)};
};

TEST_F(SessionWindowsTest, AHotKeyConflictReportedWhileLoggingOnStaysShown)
{
    const TShortCut ctrlAltR = scCtrl | scAlt | 'R';
    AddAccount("甲", "", true,
               "[system]\r\nUseActiveHotKey=1\r\nActiveAppHotKey=" + std::to_string(ctrlAltR) + "\r\n");
    program_ = NewProgram();
    hotKey_->HoldElsewhere(ctrlAltR);
    ASSERT_TRUE(program_->Login());
    EXPECT_EQ(ShownMessages(), QStringList{QStringLiteral("热键： 'Ctrl+Alt+R' 冲突！请重新设置热键")});
}

TEST_F(SessionWindowsTest, TheAccountListStaysOpenWhileItRenamesTheLoggedOnAccount)
{
    TFrmAlmanest3& window = LogIn();
    QStringList listed;
    test::DialogScript script;
    script.Then<TFrmUserSetup>([](TFrmUserSetup& list) {
        QListWidget& users = *list.lstUser();
        const QList<QListWidgetItem*> items = users.findItems(QStringLiteral("甲"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(users.viewport(), Qt::LeftButton, {}, users.visualItemRect(items.front()).center());
        ClickLater(list.btnEdit());
    });
    script.Then<TFrmNewUser>([](TFrmNewUser& account) {
        account.edtUser()->selectAll();
        test::TypeText(account.edtUser(), QStringLiteral("丁"));
        // Clicked at once: the list's next step is to see the new name only once the editor has closed.
        QTest::mouseClick(account.btnOK(), Qt::LeftButton);
    });
    script.Then<TFrmUserSetup>([&listed](TFrmUserSetup& list) {
        for (int row = 0; row < list.lstUser()->count(); ++row)
            listed << list.lstUser()->item(row)->text();
        ClickLater(list.btnClose());
    });
    window.Action(QStringLiteral("actFile_UserSetup"))->trigger();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(listed, QStringList{QStringLiteral("丁")});
    EXPECT_EQ(g_UserName, "丁");
    EXPECT_TRUE(window.IsUserDataOpen());
}

} // namespace
} // namespace almanest
