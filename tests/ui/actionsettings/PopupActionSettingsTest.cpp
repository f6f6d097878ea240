// Tests of the pop-up actions' settings dialogs: params read into the controls and written back, OK and
// Cancel, and the test button beside them.
#include "support/TestData.h"
#include "ui/DialogScript.h"
#include "ui/actionsettings/ActionConfigDefaultPopup.h"
#include "ui/actionsettings/ActionConfigFloatingPopup.h"
#include "ui/actionsettings/ActionConfigMagicFlashPopup.h"
#include "ui/actionsettings/ActionConfigMessagePopup.h"
#include "ui/actionsettings/ActionConfigMsnPopup.h"
#include "ui/actionsettings/ActionConfigNotePopup.h"
#include "ui/popups/PopupTestContext.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace almanest {
namespace {

// Feeds each dialog a parameter text, key=value items joined by the \x01 character as P builds
// them, and compares the text it gives back. A table of rows runs dialogs of different classes
// through one test, each row holding a function pointer that hides the class. Further tests change
// controls before reading the text, or let a script answer a dialog that a Configure call has
// opened. The last suite builds dialogs with and without a PopupContext and checks the extra
// button, its place in the row and the initial focus.
std::string P(std::initializer_list<std::string> items)
{
    std::string text;
    // The separator is added only once text is non-empty, so a single item comes out unchanged and
    // two items get one \x01 between them. An empty first item would leave no trace.
    for (const std::string& item : items)
        text += (text.empty() ? "" : "\x01") + item;
    return text;
}

// Builds the dialog from the text and reads it straight back without showing it. Each
// instantiation has the same signature, which lets a table row store it as a plain pointer.
template <class Form> std::string RoundTrip(const std::string& params)
{
    return Form(params).Params();
}

struct RoundTripCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string (*run)(const std::string&);
    std::string given;
    std::string expected;
};

class PopupSettingsRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The texts are compared whole, so the order of the keys counts as well as their values, and a key
// the dialog does not own, such as ActionName=x, must be gone.
TEST_P(PopupSettingsRoundTrip, WritesOnlyItsOwnKeys)
{
    EXPECT_EQ(GetParam().run(GetParam().given), GetParam().expected);
}

// The rows also fix how bad values are treated. AutoCloseSec=3 is raised to 5, while abc is no
// number and writes no key at all. ShowPosX=a drops the whole custom position, Width=x takes the
// valid Height=600 with it, and topleft is matched without regard to case but written as TopLeft.
// Some keys, such as FormState=0, are written even when the given text is empty.
const RoundTripCase kCases[] = {
    {"DefaultEmpty", RoundTrip<TFrmActCfg_Win_Default>, "", ""},
    {"DefaultNoClose", RoundTrip<TFrmActCfg_Win_Default>, P({"isAutoClose=0", "ActionName=x"}),
     "isAutoClose=0"},
    {"MsnClampsSeconds", RoundTrip<TFrmActCfg_Win_MSN>, P({"AutoCloseSec=3"}), "AutoCloseSec=5"},
    {"MsnBadSecondsGiveStart", RoundTrip<TFrmActCfg_Win_MSN>, P({"AutoCloseSec=abc", "isTestAction=1"}), ""},
    {"MsnNoteAndBlend", RoundTrip<TFrmActCfg_Win_MSN>,
     P({"isCustomNote=1", "CustomNote=hi", "WinBlendValue=100", "AutoCloseSec=30"}),
     P({"isCustomNote=1", "CustomNote=hi", "WinBlendValue=100", "AutoCloseSec=30"})},
    {"MsgFadeDefault", RoundTrip<TFrmActCfg_Win_MSG>, "", "FadeKind=fkPullCurtain"},
    {"MsgFadeKind", RoundTrip<TFrmActCfg_Win_MSG>, P({"FadeKind=fkNormal"}), "FadeKind=fkNormal"},
    {"NoteFormStateDefault", RoundTrip<TFrmActCfg_Win_Note>, "", "FormState=0"},
    {"NoteCustomPosition", RoundTrip<TFrmActCfg_Win_Note>,
     P({"FormState=2", "ShowPos=Custom", "ShowPosX=10", "ShowPosY=20"}),
     P({"FormState=2", "ShowPos=Custom", "ShowPosX=10", "ShowPosY=20"})},
    {"NoteBadPositionDropped", RoundTrip<TFrmActCfg_Win_Note>,
     P({"ShowPos=Custom", "ShowPosX=a", "ShowPosY=2"}), "FormState=0"},
    {"NoteCorner", RoundTrip<TFrmActCfg_Win_Note>, P({"ShowPos=topleft"}),
     P({"FormState=0", "ShowPos=TopLeft"})},
    {"FlatDefaults", RoundTrip<TFrmActCfg_Win_Flat>, "", "AutoCloseSec=15"},
    {"FlatColours", RoundTrip<TFrmActCfg_Win_Flat>,
     P({"ColorProject=Custom", "FontColor=clRed", "HotFontColor=$00336600", "BackgroundColor=clWhite",
        "FrameColor=clBlack"}),
     P({"AutoCloseSec=15", "ColorProject=Custom", "FontColor=clRed", "HotFontColor=$00336600",
        "BackgroundColor=clWhite", "FrameColor=clBlack"})},
    {"MagicFlashSize", RoundTrip<TFrmActCfg_Win_MagicFlash>, P({"Width=500", "Height=600"}),
     P({"SkinFile=", "Width=500", "Height=600"})},
    {"MagicFlashHeightNeedsWidth", RoundTrip<TFrmActCfg_Win_MagicFlash>, P({"Width=x", "Height=600"}),
     "SkinFile="},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, PopupSettingsRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PopupSettingsDialogs, FlatSchemeWritesItsColours)
{
    TFrmActCfg_Win_Flat form("");
    form.cbbColorProject()->setCurrentIndex(2);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it by hand to make the dialog react as it would to a pick from the list.
    emit form.cbbColorProject()->activated(2);
    // A picked scheme is stored as Custom with its four colours written out, not as the scheme's
    // index.
    EXPECT_EQ(form.Params(),
              P({"AutoCloseSec=15", "ColorProject=Custom", "FontColor=$00336600", "HotFontColor=clBlack",
                 "BackgroundColor=$00CCFFCC", "FrameColor=$0033CC00"}));
}

TEST(PopupSettingsDialogs, MsgListsSkinsOfItsFolder)
{
    test::ScratchDir dir;
    // Both folder levels must exist before the files are written, because std::ofstream creates no
    // directories.
    std::filesystem::create_directories(dir.path() / "Action_Win_Msg" / "sub");
    for (const char* file : {"Action_Win_Msg/b.ini", "Action_Win_Msg/sub/a.INI", "Action_Win_Msg/c.txt"})
        std::ofstream(dir.path() / file) << "";
    // The third argument is the root that holds Action_Win_Msg, not the skin folder itself.
    TFrmActCfg_Win_MSG form(P({"SkinFile=sub\\a"}), nullptr, dir.path());
    ASSERT_EQ(form.cbbSkins()->count(), 2);
    EXPECT_EQ(form.cbbSkins()->itemText(0), "b");
    // An entry is the path below Action_Win_Msg with a backslash and no extension. The file a.INI
    // is listed despite its capitals, and c.txt is not.
    EXPECT_EQ(form.cbbSkins()->itemText(1), "sub\\a");
    EXPECT_EQ(form.Params(), P({"FadeKind=fkPullCurtain", "SkinFile=sub\\a"}));
}

TEST(PopupSettingsDialogs, OkReplacesAndCancelKeepsParams)
{
    for (const bool ok : {true, false}) {
        test::DialogScript script;
        // The step is queued before the call below, because ConfigureWinMsn returns only after the
        // dialog has been accepted or rejected.
        script.Then<TFrmActCfg_Win_MSN>([ok](TFrmActCfg_Win_MSN& form) {
            // Changing a control makes the two outcomes differ: OK must give isAutoClose=0 alone,
            // without the old AutoCloseSec=30, and Cancel must lose this change.
            form.autoCloseRow()->rbNoClose()->setChecked(true);
            ok ? form.accept() : form.reject();
        });
        // The MSN dialog does not write isTestAction back, so finding it after Cancel proves that
        // the text was left alone and not rebuilt from the controls.
        std::string params = P({"AutoCloseSec=30", "isTestAction=1"});
        const std::string before = params;
        EXPECT_EQ(ConfigureWinMsn(nullptr, params), ok);
        EXPECT_EQ(params, ok ? std::string("isAutoClose=0") : before);
    }
}

// Gives each dialog class the same factory signature. The dialog gets no parent, so the returned
// pointer is its only owner.
template <class Dialog> std::unique_ptr<ActionConfigDialog> WithPopups(PopupContext* popups)
{
    return std::make_unique<Dialog>("", nullptr, popups);
}

// The dialogs whose "测试" button shows the pop-up; they have it only with the pop-ups' context.
struct TestButtonCase {
    const char* name;
    std::unique_ptr<ActionConfigDialog> (*make)(PopupContext* popups);
};

// The context comes from the second base, so it lives as long as the fixture and outlasts the
// dialogs, which are locals of the test body.
class PopupSettingsTestButton : public ::testing::TestWithParam<TestButtonCase>,
                                protected PopupTestContext {};

TEST_P(PopupSettingsTestButton, SitsLeftOfOkAndCancelOnlyWithThePopupsContext)
{
    const std::unique_ptr<ActionConfigDialog> without = GetParam().make(nullptr);
    EXPECT_EQ(without->findChild<QPushButton*>("btnTest"), nullptr);

    const std::unique_ptr<ActionConfigDialog> dialog = GetParam().make(&context_);
    // The layout gives the buttons their final places when the dialog is shown, so the geometry
    // checks below must come after this.
    dialog->show();
    const auto* test = dialog->findChild<QPushButton*>("btnTest");
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->text(), "测试");
    // geometry() is relative to the parent widget, so these comparisons hold only while the three
    // buttons share one parent.
    EXPECT_EQ(test->geometry().center().y(), dialog->OkButton()->geometry().center().y());
    EXPECT_LT(test->geometry().right(), dialog->OkButton()->geometry().left());
    EXPECT_LT(dialog->OkButton()->geometry().right(), dialog->CancelButton()->geometry().left());
    // The dialog opens with its first field focused, not with the frame's buttons made before it.
    const QWidget* focused = dialog->focusWidget();
    // This check must come first: qobject_cast turns a null focus widget into null, which differs
    // from all three buttons and would let the checks below pass.
    ASSERT_NE(focused, nullptr);
    EXPECT_NE(qobject_cast<const QPushButton*>(focused), dialog->OkButton());
    EXPECT_NE(qobject_cast<const QPushButton*>(focused), dialog->CancelButton());
    EXPECT_NE(qobject_cast<const QPushButton*>(focused), test);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PopupSettingsTestButton,
                         ::testing::Values(TestButtonCase{"Note", WithPopups<TFrmActCfg_Win_Note>},
                                           TestButtonCase{"MagicFlash",
                                                          WithPopups<TFrmActCfg_Win_MagicFlash>}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest
