// Tests of the password edit and the password prompt: accepting, refusing and cancelling, one prompt per
// caption, the comparison, and keeping the typed text to itself.
#include "ui/accounts/PasswordPrompt.h"

#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/SafeEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace almanest {
namespace {

// Drives the password comparison, the prompt and the password edit with real widgets.
// CheckPassword does not return until its prompt is closed, so the user's part is queued on a zero
// timer first and runs inside that call, where it finds the prompt among the top-level widgets.
// What it sees there goes into captured locals that are checked after the call. Message windows
// opened by a refused password stay up, are counted by their text and are closed when the test
// ends.
struct MatchCase {
    const char* typed;
    const char* expected;
    bool match;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MatchCase. A failing case then prints as "Secret" vs "secret".
void PrintTo(const MatchCase& c, std::ostream* out)
{
    *out << '"' << c.typed << "\" vs \"" << c.expected << '"';
}

class PasswordsMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PasswordsMatchTest, ComparesByteForByte)
{
    EXPECT_EQ(PasswordsMatch(QString::fromUtf8(GetParam().typed), QString::fromUtf8(GetParam().expected)),
              GetParam().match);
}

// Each refused case is a near miss of one kind: letter case, a character short, a character too
// many, nothing typed, and one of two Chinese characters changed.
INSTANTIATE_TEST_SUITE_P(Passwords, PasswordsMatchTest,
                         ::testing::Values(MatchCase{"secret", "secret", true},
                                           MatchCase{"Secret", "secret", false},
                                           MatchCase{"secre", "secret", false},
                                           MatchCase{"secret1", "secret", false},
                                           MatchCase{"", "secret", false}, MatchCase{"密码", "密码", true},
                                           MatchCase{"密马", "密码", false}));

// Closed windows can remain in the top-level list until their deletion is processed, so hidden
// ones are not counted.
int OpenMessageWindows(const QString& text)
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<TFrmMsnMsg*>(widget);
        if (window && window->isVisible() && window->messageText() == text)
            ++count;
    }
    return count;
}

// The order of the top-level list is not defined, so the answer is only definite while a single
// prompt is open.
TFrmInputPwd* OpenPrompt()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* prompt = qobject_cast<TFrmInputPwd*>(widget);
        if (prompt && prompt->isVisible())
            return prompt;
    }
    return nullptr;
}

class PasswordPromptTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TFrmMsnMsg*>(widget))
                widget->close();
        }
        // Windows that delete themselves after closing do so through a posted event. No event loop
        // runs here, so it is sent by hand, before the next test looks at the list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the user's part once the prompt is open, then calls CheckPassword.
    static bool CheckWhile(const std::function<void(TFrmInputPwd&)>& user, const QString& caption = "提醒一")
    {
        // Tells a real answer from a CheckPassword that returned without opening a prompt, in
        // which case the user's part never ran.
        bool sawPrompt = false;
        QTimer::singleShot(0, [&] {
            TFrmInputPwd* prompt = OpenPrompt();
            sawPrompt = prompt != nullptr;
            if (prompt)
                user(*prompt);
        });
        const bool result = CheckPassword("right", "请输入提醒的密码：", caption);
        EXPECT_TRUE(sawPrompt);
        return result;
    }

    static void Type(TFrmInputPwd& prompt, const QString& text)
    {
        // Clearing first makes the field hold exactly the given text, whatever an earlier attempt
        // left in it.
        prompt.edtPwd()->ClearText();
        QTest::keyClicks(prompt.edtPwd(), text);
    }
};

TEST_F(PasswordPromptTest, NoExpectedPasswordNeedsNoPrompt)
{
    EXPECT_TRUE(CheckPassword("", "", ""));
    EXPECT_EQ(OpenPrompt(), nullptr);
}

TEST_F(PasswordPromptTest, AcceptsTheRightPasswordAfterWrongOnes)
{
    // A start value other than the expected empty text shows that the field was really read.
    QString typedAfterClose = "not read";
    const bool result = CheckWhile([&](TFrmInputPwd& prompt) {
        EXPECT_EQ(prompt.windowTitle(), "提醒一");
        EXPECT_EQ(prompt.lblCaption()->text(), "请输入提醒的密码：");
        EXPECT_EQ(prompt.windowModality(), Qt::WindowModal);
        for (const QString wrong : {"wrong", "Right", "righ"}) {
            Type(prompt, wrong);
            prompt.btnOK()->click();
            EXPECT_TRUE(prompt.isVisible());
            EXPECT_EQ(prompt.edtPwd()->selectedText(), wrong);
        }
        // A message window does not hold up the click that opened it, so the three refusals leave
        // three windows open together.
        EXPECT_EQ(OpenMessageWindows("密码错误！"), 3);
        Type(prompt, "right");
        prompt.btnOK()->click();
        typedAfterClose = prompt.edtPwd()->Text();
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(typedAfterClose, "") << "the typed password is cleared when the prompt closes";
}

TEST_F(PasswordPromptTest, EnterConfirmsAndCancelRefuses)
{
    EXPECT_TRUE(CheckWhile([](TFrmInputPwd& prompt) {
        Type(prompt, "right");
        QTest::keyClick(prompt.edtPwd(), Qt::Key_Return);
    }));
    EXPECT_FALSE(CheckWhile([](TFrmInputPwd& prompt) {
        Type(prompt, "right");
        prompt.btnCancel()->click();
    }));
    EXPECT_FALSE(CheckWhile([](TFrmInputPwd& prompt) { QTest::keyClick(&prompt, Qt::Key_Escape); }));
}

TEST_F(PasswordPromptTest, ASecondPromptWithTheSameCaptionIsRefused)
{
    bool second = true;
    bool otherCaption = true;
    EXPECT_FALSE(CheckWhile([&](TFrmInputPwd& prompt) {
        // The same caption is refused at once, without a second prompt, so this nested call
        // returns while the first prompt is still open.
        second = CheckPassword("right", "", "提醒一");
        EXPECT_EQ(OpenPrompt(), &prompt);
        // A prompt with another caption may open meanwhile; the test cancels it at once.
        QTimer::singleShot(0, [] {
            // Two prompts are open now, so the right one is picked by its title instead of by
            // OpenPrompt.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* other = qobject_cast<TFrmInputPwd*>(widget);
                if (other && other->isVisible() && other->windowTitle() == "提醒二")
                    other->reject();
            }
        });
        otherCaption = CheckPassword("x", "", "提醒二");
        EXPECT_FALSE(CheckPassword("x", "", "")) << "an empty caption stands for any prompt";
        prompt.reject();
    }));
    EXPECT_FALSE(second);
    EXPECT_FALSE(otherCaption);
}

TEST(TlkSafeEdit, KeepsItsTextFromInputMethodsAndAccessibility)
{
    TlkSafeEdit edit;
    edit.SetPasswordMode(true);
    edit.SetText("秘密123");
    EXPECT_EQ(edit.Text(), "秘密123");
    EXPECT_TRUE(edit.IsSafe());
    for (const Qt::InputMethodQuery query :
         {Qt::ImSurroundingText, Qt::ImCurrentSelection, Qt::ImTextBeforeCursor, Qt::ImTextAfterCursor})
        EXPECT_EQ(edit.inputMethodQuery(query).toString(), "") << query;
    EXPECT_NE(edit.displayText(), "秘密123");
    // The interface can be null where Qt offers no accessibility support; the check is then
    // skipped.
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&edit)) {
        EXPECT_FALSE(accessible->text(QAccessible::Value).contains("秘密"));
    }

    // Hiding the characters and keeping the text from input methods are separate: plain display
    // returns, but the queries still answer with nothing.
    edit.SetPasswordMode(false);
    EXPECT_EQ(edit.displayText(), "秘密123");
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImSurroundingText).toString(), "") << "still safe";
}

TEST(TlkSafeEdit, SettingTheSameTextChangesNothingAndClearingForgetsTheHistory)
{
    TlkSafeEdit edit;
    edit.SetText("abc");
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    edit.SetText("abc");
    EXPECT_EQ(changes.count(), 0);
    // Typing fills the undo history, so the last check shows that ClearText empties it too and the
    // text cannot be brought back.
    QTest::keyClicks(&edit, "def");
    edit.ClearText();
    EXPECT_EQ(edit.Text(), "");
    EXPECT_FALSE(edit.isUndoAvailable());
}

} // namespace
} // namespace almanest
