// Tests of the action kinds' settings dialogs: loading params into the controls, writing them back on OK,
// the checks that keep a dialog open, the test buttons, and the table that routes the kinds to the dialogs.
#include "ui/actionsettings/ActionConfigByKind.h"

#include "foundation/settings/IniKeys.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/StringRoutines.h"
#include "support/LoopbackSmtpServer.h"
#include "support/TestData.h"
#include "ui/DialogScript.h"
#include "ui/actionsettings/ActionConfigNetwork.h"
#include "ui/actionsettings/ActionConfigSound.h"
#include "ui/actionsettings/ActionConfigSystem.h"
#include "ui/services/DialogOwner.h"
#include "ui/services/ScriptedFileDialogService.h"
#include "ui/services/ScriptedMessageBoxService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using ::testing::_;
using ::testing::Return;
using ::testing::Throw;

// Opens the action settings dialogs on a string of name=value params, works their controls by
// object name and reads the params back. Message boxes and file choosers are answered by scripted
// services that take the place of the real ones during a test, and sound and network calls go to
// mocks, so the test buttons neither play nor send. The mail dialog talks to a loopback SMTP
// server instead. The last part goes through ActionSettingsDialogs, which picks the dialog by
// action kind; there the user's clicks are queued beforehand, because the call returns only when
// the dialog has closed.
class MockSound : public ISoundActions {
public:
    MOCK_METHOD(bool, PlayMediaFile, (const std::string&), (override));
    MOCK_METHOD(bool, PlayMusicString, (const std::string&), (override));
    MOCK_METHOD(bool, StartVoiceTime, (const std::string&, TDateTime), (override));
};

// Of these calls only SendNetMessage gets expectations here. The mail dialog is constructed
// without this object, so its test button does not pass through SendMail.
class MockNetwork : public INetworkActions {
public:
    MOCK_METHOD(bool, AdjustTime, (const std::string&), (override));
    MOCK_METHOD(bool, ShowNetWeather, (const std::string&, const std::string&), (override));
    MOCK_METHOD(bool, SendNetMessage, (const std::string&, const std::string&), (override));
    MOCK_METHOD(bool, SendMail, (const TMailRequest&), (override));
};

// Params from name=value items, joined as the action settings join them.
std::string P(std::initializer_list<std::pair<const char*, const char*>> items)
{
    // Building with SetStrValue gives expected strings the same separator that the dialogs use, so
    // no test has to spell it out. The results are compared as whole strings, which makes the
    // order of the items part of each expectation.
    std::string params;
    for (const auto& [name, value] : items)
        params = SetStrValue(params, name, value);
    return params;
}

template <class T> T* Find(QWidget& dialog, const char* name)
{
    auto* widget = dialog.findChild<T*>(QString::fromUtf8(name));
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // pointer. The failure names the control that was not found.
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

class ActionDialogTest : public ::testing::Test {
protected:
    // Shows the dialog, clicks OK and tells whether it closed.
    static bool ClickOk(ActionConfigDialog& dialog)
    {
        // The dialog has to be visible before the click. Otherwise a refused OK could not be told
        // from an accepted one, as a dialog that was never shown is hidden anyway.
        dialog.show();
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    }

    // Texts of all the boxes shown so far in the test, in order. Comparing the whole list also
    // proves that no further box came up.
    std::vector<QString> Messages() const
    {
        std::vector<QString> texts;
        for (const auto& request : boxes_.requests())
            texts.push_back(request.text);
        return texts;
    }

    // Each service is declared before the override that refers to it. Members are destroyed in
    // reverse order, so the override is gone before its service.
    ScriptedMessageBoxService boxes_;
    MessageBoxServiceOverride boxesOverride_{boxes_};
    ScriptedFileDialogService files_;
    FileDialogServiceOverride filesOverride_{files_};
    ::testing::NiceMock<MockSound> sound_;
    ::testing::NiceMock<MockNetwork> network_;
};

// Sound file

TEST_F(ActionDialogTest, SoundFileLoadsTheFileAndWritesItBack)
{
    // The item named Other is missing from the result: the params are built anew from the
    // controls, and items the dialog does not know are dropped.
    TFrmActCfg_Sound_PlaySound dialog(P({{"FileName", "/s/ring.wav"}, {"Other", "x"}}), sound_, "/sounds/");
    EXPECT_EQ(Find<QLineEdit>(dialog, "lbledtfn")->text(), "/s/ring.wav");
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnTest")->isEnabled());
    EXPECT_CALL(sound_, PlayMediaFile("/s/ring.wav")).WillOnce(Return(true));
    QTest::mouseClick(Find<QPushButton>(dialog, "btnTest"), Qt::LeftButton);
    ASSERT_TRUE(ClickOk(dialog));
    EXPECT_EQ(dialog.Params(), "FileName=/s/ring.wav");
}

TEST_F(ActionDialogTest, SoundFileEmptyFieldDisablesTheTestAndStillWritesTheItem)
{
    TFrmActCfg_Sound_PlaySound dialog("", sound_, "/sounds/");
    EXPECT_FALSE(Find<QPushButton>(dialog, "btnTest")->isEnabled());
    ASSERT_TRUE(ClickOk(dialog));
    // An empty file name is no reason to refuse OK here, unlike in the program start dialog.
    EXPECT_EQ(dialog.Params(), "FileName=");
}

TEST_F(ActionDialogTest, SoundFileChooserStartsInTheSoundsFolderAndFillsTheField)
{
    TFrmActCfg_Sound_PlaySound dialog("", sound_, "/sounds/");
    // The answer is queued before the click, because the chooser takes it while the click is being
    // handled.
    files_.answer("/sounds/bell.mp3");
    QTest::mouseClick(Find<QPushButton>(dialog, "btnOpenFile"), Qt::LeftButton);
    ASSERT_EQ(files_.requests().size(), 1u);
    EXPECT_EQ(files_.requests()[0].folder, "/sounds/");
    EXPECT_EQ(files_.requests()[0].title, "选择声音文件");
    EXPECT_EQ(Find<QLineEdit>(dialog, "lbledtfn")->text(), "/sounds/bell.mp3");
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnTest")->isEnabled());
}

TEST_F(ActionDialogTest, SoundFileTestPlaysTheFileARunPlays)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ring.wav", "/sounds/ring.wav"}, // a bare name lies in the sounds folder
        {"/s/ring.wav", "/s/ring.wav"},
        {"s\\ring.wav", "s/ring.wav"}, // a stored Windows separator
    };
    // The rounds share one mock. Its expectations are verified and cleared at the end of each
    // round, so a call from one round cannot satisfy another.
    for (const auto& [stored, played] : cases) {
        TFrmActCfg_Sound_PlaySound dialog(P({{"FileName", stored}}), sound_, "/sounds/");
        EXPECT_CALL(sound_, PlayMediaFile(std::string(played))).WillOnce(Return(true));
        QTest::mouseClick(Find<QPushButton>(dialog, "btnTest"), Qt::LeftButton);
        ::testing::Mock::VerifyAndClearExpectations(&sound_);
        EXPECT_EQ(dialog.Params(), P({{"FileName", stored}})) << "the stored name stays as it was";
    }
}

TEST_F(ActionDialogTest, SoundFileTestOfAMissingFileShowsTheErrorInsteadOfThrowing)
{
    TFrmActCfg_Sound_PlaySound dialog(P({{"FileName", "/gone.wav"}}), sound_, "/sounds/");
    // Qt does not support exceptions that leave a slot, so the click handler itself has to turn
    // the error into a message box.
    EXPECT_CALL(sound_, PlayMediaFile(_)).WillOnce(Throw(ElkError("File not found!")));
    QTest::mouseClick(Find<QPushButton>(dialog, "btnTest"), Qt::LeftButton);
    EXPECT_EQ(Messages(), std::vector<QString>{"File not found!"});
}

// Melody

struct MelodyLoadCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits
    // only.
    const char* name;
    std::string params;
    int item;
    bool editorEnabled;
    const char* editorText;
};

// ActionDialogTest already derives from testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MelodyLoadTest : public ActionDialogTest, public ::testing::WithParamInterface<MelodyLoadCase> {};

TEST_P(MelodyLoadTest, SelectsTheItemAndEnablesTheEditorOnlyForTheOwnMelody)
{
    TFrmActCfg_Sound_PCSpeaker dialog(GetParam().params, sound_, {});
    EXPECT_EQ(Find<QComboBox>(dialog, "cbbProject")->currentIndex(), GetParam().item);
    EXPECT_EQ(Find<QPlainTextEdit>(dialog, "mmoMusic")->isEnabled(), GetParam().editorEnabled);
    EXPECT_EQ(Find<QPlainTextEdit>(dialog, "mmoMusic")->toPlainText(), GetParam().editorText);
    // The test button depends on the text alone: it is enabled for a ready-made melody too, while
    // the editor is locked.
    EXPECT_EQ(Find<QPushButton>(dialog, "btnTest")->isEnabled(), *GetParam().editorText != '\0');
}

// Params without MusicProject select item 0, the user's own melody. A valid number such as 4
// selects that item and still shows the stored string. Both "abc" and the out-of-range 9 fall back
// to item 2 with an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, MelodyLoadTest,
    ::testing::Values(MelodyLoadCase{"NoProject", P({{"MusicString", "0,1;2,1"}}), 0, true, "0,1;2,1"},
                      MelodyLoadCase{"Project", P({{"MusicProject", "4"}, {"MusicString", "1,1"}}), 4, false,
                                     "1,1"},
                      MelodyLoadCase{"NotANumber", P({{"MusicProject", "abc"}}), 2, false, ""},
                      MelodyLoadCase{"OutOfRange", P({{"MusicProject", "9"}}), 2, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionDialogTest, MelodyChosenByHandReplacesTheTextAndIsWritten)
{
    int stops = 0;
    TFrmActCfg_Sound_PCSpeaker dialog(P({{"MusicString", "1,1"}}), sound_, [&] { ++stops; });
    auto* project = Find<QComboBox>(dialog, "cbbProject");
    project->setCurrentIndex(5);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it itself. The choice replaces the stored "1,1" with the melody of item 5.
    emit project->activated(5);
    EXPECT_FALSE(Find<QPlainTextEdit>(dialog, "mmoMusic")->isEnabled());
    EXPECT_CALL(sound_, PlayMusicString("4,2;4,2;4,2;0,6")).WillOnce(Return(true));
    QTest::mouseClick(Find<QPushButton>(dialog, "btnTest"), Qt::LeftButton);
    ASSERT_TRUE(ClickOk(dialog));
    EXPECT_EQ(dialog.Params(), P({{"MusicProject", "5"}, {"MusicString", "4,2;4,2;4,2;0,6"}}));
    // Playing the melody and pressing OK lead to a single stop call, made when the dialog closes.
    EXPECT_EQ(stops, 1);
}

TEST_F(ActionDialogTest, MelodyOwnItemKeepsTheTextAndWritesNoProject)
{
    TFrmActCfg_Sound_PCSpeaker dialog(P({{"MusicProject", "1"}}), sound_, {});
    auto* project = Find<QComboBox>(dialog, "cbbProject");
    // Item 0 is the own melody. It unlocks the editor, and the result has no MusicProject item,
    // which is how the next load recognises it.
    project->setCurrentIndex(0);
    emit project->activated(0);
    EXPECT_TRUE(Find<QPlainTextEdit>(dialog, "mmoMusic")->isEnabled());
    Find<QPlainTextEdit>(dialog, "mmoMusic")->setPlainText("7,4");
    ASSERT_TRUE(ClickOk(dialog));
    EXPECT_EQ(dialog.Params(), "MusicString=7,4");
}

TEST_F(ActionDialogTest, MelodyOwnItemWithOnlyBlanksStaysOpen)
{
    int stops = 0;
    TFrmActCfg_Sound_PCSpeaker dialog(P({{"MusicString", "   "}}), sound_, [&] { ++stops; });
    EXPECT_FALSE(ClickOk(dialog));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Messages(), std::vector<QString>{"请输入音乐定义字符串！"});
    // The refused OK leaves the dialog open, so the stop callback has not run yet. Cancelling
    // closes the dialog and calls it, just as an accepted OK does.
    EXPECT_EQ(stops, 0);
    dialog.reject();
    EXPECT_EQ(stops, 1);
}

TEST_F(ActionDialogTest, MelodyFormatLinkShowsTheFormat)
{
    TFrmActCfg_Sound_PCSpeaker dialog("", sound_, {});
    // Sent directly, so the test does not depend on where the link is drawn inside the label.
    emit Find<QLabel>(dialog, "lbl3")->linkActivated("format");
    EXPECT_EQ(Messages(), std::vector<QString>{TFrmActCfg_Sound_PCSpeaker::FormatText()});
    EXPECT_TRUE(
        TFrmActCfg_Sound_PCSpeaker::FormatText().startsWith("自定义音乐字符串说明：\n格式：(A1,B1;A2,B2)"));
}

// Program start

TEST_F(ActionDialogTest, RunExeRoundTrip)
{
    // The items are given in reverse order on purpose of the comparison below: the dialog writes
    // them in its own fixed order, file, parameters, show type.
    TFrmActCfg_Sys_RunExe dialog(P({{"ShowType", "2"}, {"RunParams", "-a b"}, {"FileName", "/bin/tool"}}));
    EXPECT_EQ(Find<QLineEdit>(dialog, "lbledtFileName")->text(), "/bin/tool");
    EXPECT_EQ(Find<QLineEdit>(dialog, "lbledtParams")->text(), "-a b");
    EXPECT_EQ(Find<QComboBox>(dialog, "cbbShowType")->currentIndex(), 2);
    ASSERT_TRUE(ClickOk(dialog));
    EXPECT_EQ(dialog.Params(), P({{"FileName", "/bin/tool"}, {"RunParams", "-a b"}, {"ShowType", "2"}}));
}

TEST_F(ActionDialogTest, RunExeBlankParametersAndBadShowTypeFallBack)
{
    // Blank parameters are left out of the result altogether, while the unreadable show type "x"
    // becomes 0 and is written.
    TFrmActCfg_Sys_RunExe dialog(P({{"FileName", "/bin/tool"}, {"RunParams", "  "}, {"ShowType", "x"}}));
    EXPECT_EQ(Find<QComboBox>(dialog, "cbbShowType")->currentIndex(), 0);
    ASSERT_TRUE(ClickOk(dialog));
    EXPECT_EQ(dialog.Params(), P({{"FileName", "/bin/tool"}, {"ShowType", "0"}}));
}

TEST_F(ActionDialogTest, RunExeWithoutAFileStaysOpen)
{
    TFrmActCfg_Sys_RunExe dialog(P({{"FileName", " "}}));
    EXPECT_FALSE(ClickOk(dialog));
    EXPECT_EQ(Messages(), std::vector<QString>{"请输入或选择文件！"});
    // A control has the focus only in an active window. Where the desktop does not activate the
    // dialog, the focus cannot be checked and the condition passes.
    EXPECT_TRUE(Find<QLineEdit>(dialog, "lbledtFileName")->hasFocus() || !dialog.isActiveWindow());
}

TEST_F(ActionDialogTest, RunExeChooserListsProgramsFromTheFieldOrTheSystemsFolder)
{
    // A filled field gives the chooser its start folder; a blank one counts as empty and leads to
    // /usr/bin.
    const std::pair<const char*, const char*> cases[] = {{"/opt/app", "/opt/app"}, {" ", "/usr/bin"}};
    for (const auto& [field, folder] : cases) {
        TFrmActCfg_Sys_RunExe dialog(P({{"FileName", field}}));
        files_.answer("/opt/app/run");
        QTest::mouseClick(Find<QPushButton>(dialog, "btnOpenFile"), Qt::LeftButton);
        // The requests of both rounds collect in one list, so the last entry belongs to this
        // round.
        const FileDialogRequest& request = files_.requests().back();
        EXPECT_EQ(request.kind, FileDialogKind::Program) << field;
        EXPECT_EQ(request.folder, folder);
        EXPECT_FALSE(request.filter.contains(QStringLiteral(".exe"))) << request.filter.toStdString();
        EXPECT_EQ(Find<QLineEdit>(dialog, "lbledtFileName")->text(), "/opt/app/run");
    }
}

// Power

struct PowerCase {
    const char* name;
    std::string params;
    // The exit to start on when the params are empty. It does not stand in for a bad ExitFlag:
    // flag 7 with Reboot here still selects shutdown.
    TSystemExit blankItem;
    // Position in the list, which is not the ExitFlag: items 0, 1, 2 and 3 write the flags 1, 2, 0
    // and 3.
    int item;
    bool force;
    std::string written;
};

class PowerDialogTest : public ActionDialogTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerDialogTest, LoadsTheExitAndWritesItsKind)
{
    TFrmActCfg_Sys_Shutdown dialog(GetParam().params, GetParam().blankItem);
    EXPECT_EQ(Find<QComboBox>(dialog, "cbbType")->currentIndex(), GetParam().item);
    EXPECT_EQ(Find<QCheckBox>(dialog, "chkForce")->isChecked(), GetParam().force);
    ASSERT_TRUE(ClickOk(dialog));
    EXPECT_EQ(dialog.Params(), GetParam().written);
}

// The two bad flags differ in the force box. The number 7 falls back to shutdown and keeps
// isForce=1, whereas "x" falls back to shutdown with the box cleared.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerDialogTest,
    ::testing::Values(
        PowerCase{"BlankFromReboot", "", TSystemExit::Reboot, 1, false,
                  P({{"ActionName", "Action_Sys_Reboot"}, {"ExitFlag", "2"}, {"isForce", "0"}})},
        PowerCase{"BlankFromPowerState", "", TSystemExit::PowerState, 3, false,
                  P({{"ActionName", "Action_Sys_PowerState"}, {"ExitFlag", "3"}, {"isForce", "0"}})},
        PowerCase{"LogoffForced", P({{"ExitFlag", "0"}, {"isForce", "1"}}), TSystemExit::Shutdown, 2, true,
                  P({{"ActionName", "Action_Sys_Logoff"}, {"ExitFlag", "0"}, {"isForce", "1"}})},
        PowerCase{"UnknownFlag", P({{"ExitFlag", "7"}, {"isForce", "1"}}), TSystemExit::Reboot, 0, true,
                  P({{"ActionName", "Action_Sys_Shutdown"}, {"ExitFlag", "1"}, {"isForce", "1"}})},
        PowerCase{"FlagNotANumber", P({{"ExitFlag", "x"}, {"isForce", "1"}}), TSystemExit::Reboot, 0, false,
                  P({{"ActionName", "Action_Sys_Shutdown"}, {"ExitFlag", "1"}, {"isForce", "0"}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionDialogTest, PowerChoosingAnotherExitChangesTheKind)
{
    TFrmActCfg_Sys_Shutdown dialog(P({{"ExitFlag", "1"}}), TSystemExit::Shutdown);
    // No OK is pressed: Params() reads the controls as they are now. The kind changes together
    // with the exit, so the action's name always has to be taken from the result.
    Find<QComboBox>(dialog, "cbbType")->setCurrentIndex(3);
    EXPECT_EQ(GetStrValue(dialog.Params(), "ActionName", kActionParamsSeparator), "Action_Sys_PowerState");
}

// Weather report

class WeatherDialogTest : public ActionDialogTest {
protected:
    WeatherDialogTest()
    {
        // The body runs after the members are initialised, so the scratch folder and the file's
        // path already exist as values here.
        IniWriteString("stations", "北京", "101010100", codeFile_);
        IniWriteString("stations", "杭州", "101210101", codeFile_);
    }

    // Must stay above codeFile_, whose initialiser uses it; members are initialised in the order
    // of their declaration.
    test::ScratchDir dir_;
    std::string codeFile_ = (dir_ / "WeatherCode.ini").string();
};

TEST_F(WeatherDialogTest, BlankParamsShowNoCityAndAreRefused)
{
    // The file holds two cities, but neither is selected for the user. Without a city code OK is
    // refused.
    TFrmActCfg_Net_NetWeather dialog("", codeFile_);
    EXPECT_EQ(Find<QComboBox>(dialog, "cbbCityName")->currentText(), "");
    EXPECT_EQ(Find<QLabel>(dialog, "lblCityID")->text(), "");
    EXPECT_FALSE(ClickOk(dialog));
    EXPECT_EQ(Messages(), std::vector<QString>{"无此城市代码！"});
}

TEST_F(WeatherDialogTest, LoadingDoesNotLookUpAndTypingDoes)
{
    // The file's code for this city is 101210101. Loading shows the stored "stale" instead, which
    // proves that the lookup waits for a change of the name.
    TFrmActCfg_Net_NetWeather dialog(P({{"CityName", "杭州"}, {"CityID", "stale"}}), codeFile_);
    EXPECT_EQ(Find<QLabel>(dialog, "lblCityID")->text(), "stale");
    auto* city = Find<QComboBox>(dialog, "cbbCityName");
    city->setEditText("北京");
    EXPECT_EQ(Find<QLabel>(dialog, "lblCityID")->text(), "101010100");
    ASSERT_TRUE(ClickOk(dialog));
    EXPECT_EQ(dialog.Params(), P({{"CityName", "北京"}, {"CityID", "101010100"}}));
}

TEST_F(WeatherDialogTest, ACityMissingFromTheFileIsRefused)
{
    TFrmActCfg_Net_NetWeather dialog(P({{"CityName", "北京"}, {"CityID", "101010100"}}), codeFile_);
    // The valid code of the former city has to disappear with its name. If it stayed, OK would
    // store the new name with the wrong code.
    Find<QComboBox>(dialog, "cbbCityName")->setEditText("深圳");
    EXPECT_EQ(Find<QLabel>(dialog, "lblCityID")->text(), "");
    EXPECT_FALSE(ClickOk(dialog));
    EXPECT_EQ(Messages(), std::vector<QString>{"无此城市代码！"});
}

// Network message

struct NetSendCase {
    const char* name;
    const char* host;
    const char* message;
    const char* refusal; // null: accepted
};

class NetSendDialogTest : public ActionDialogTest, public ::testing::WithParamInterface<NetSendCase> {};

TEST_P(NetSendDialogTest, ChecksHostThenMessageOnOkAndTest)
{
    const auto& c = GetParam();
    TFrmActCfg_Net_NetSend dialog(P({{"Host", c.host}, {"Msg", c.message}}), network_);
    // A refusal has to come before the send, so the refused cases expect no call at all. A valid
    // case sends once, from the test button, and not again on OK.
    EXPECT_CALL(network_, SendNetMessage(c.host, c.message)).Times(c.refusal ? 0 : 1);
    QTest::mouseClick(Find<QPushButton>(dialog, "btnTest"), Qt::LeftButton);
    EXPECT_EQ(ClickOk(dialog), c.refusal == nullptr);
    if (c.refusal) {
        // The same text appears twice, once for the test button and once for OK, as both run the
        // same checks.
        EXPECT_EQ(Messages(), (std::vector<QString>{c.refusal, c.refusal}));
    } else {
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(dialog.Params(), P({{"Host", c.host}, {"Msg", c.message}}));
    }
}

// With both fields blank the host's message appears, so the host is checked before the text.
INSTANTIATE_TEST_SUITE_P(Cases, NetSendDialogTest,
                         ::testing::Values(NetSendCase{"Valid", "pc-7", "开会", nullptr},
                                           NetSendCase{"BlankHost", "  ", "开会",
                                                       "请输入IP地址或计算机名称！"},
                                           NetSendCase{"BlankMessage", "pc-7", " ", "请输入网络消息内容！"},
                                           NetSendCase{"BothBlank", "", "", "请输入IP地址或计算机名称！"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mail

std::string FullMailParams(const std::string& host)
{
    // The items stand in the order in which the dialog writes them, so the string serves both as
    // input and as the expected result.
    return P({{"Address", "to@example.org"},
              {"From", "me@example.org"},
              {"Subject", "Hi"},
              {"Body", "line 1\nline 2"},
              {"SMTPHost", host.c_str()},
              {"SMTPLogin", "1"},
              {"SMTPAccount", "me"},
              {"SMTPPwd", "secret"}});
}

TEST_F(ActionDialogTest, MailRoundTripWithLogin)
{
    TFrmActCfg_Net_Mail dialog(FullMailParams("smtp.example.org"));
    EXPECT_TRUE(Find<QCheckBox>(dialog, "chkSMTP")->isChecked());
    EXPECT_TRUE(Find<QLineEdit>(dialog, "lbledtSMTPAccount")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(dialog, "lbledtSMTPPwd")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Find<QPlainTextEdit>(dialog, "mmoBody")->toPlainText(), "line 1\nline 2");
    ASSERT_TRUE(ClickOk(dialog));
    EXPECT_EQ(dialog.Params(), FullMailParams("smtp.example.org"));
}

TEST_F(ActionDialogTest, MailWithoutLoginWritesFiveItems)
{
    TFrmActCfg_Net_Mail dialog(FullMailParams("smtp.example.org"));
    // Switching the login off removes the SMTPLogin, SMTPAccount and SMTPPwd items instead of
    // writing them empty, which leaves the first five.
    Find<QCheckBox>(dialog, "chkSMTP")->setChecked(false);
    EXPECT_FALSE(Find<QLineEdit>(dialog, "lbledtSMTPPwd")->isEnabled());
    ASSERT_TRUE(ClickOk(dialog));
    EXPECT_EQ(dialog.Params(), P({{"Address", "to@example.org"},
                                  {"From", "me@example.org"},
                                  {"Subject", "Hi"},
                                  {"Body", "line 1\nline 2"},
                                  {"SMTPHost", "smtp.example.org"}}));
}

struct MailCheckCase {
    // Object name of the control to blank. It is also used as the suffix of the test's name.
    const char* field;
    const char* refusal;
};

class MailCheckTest : public ActionDialogTest, public ::testing::WithParamInterface<MailCheckCase> {};

TEST_P(MailCheckTest, ABlankFieldKeepsTheDialogOpen)
{
    TFrmActCfg_Net_Mail dialog(FullMailParams("smtp.example.org"));
    // Called directly and not through Find, because the body is a QPlainTextEdit and Find would
    // report the missing QLineEdit as a failure. Spaces and a line break alone count as blank.
    if (auto* edit = dialog.findChild<QLineEdit*>(GetParam().field))
        edit->setText("  ");
    else
        Find<QPlainTextEdit>(dialog, GetParam().field)->setPlainText(" \n");
    EXPECT_FALSE(ClickOk(dialog));
    EXPECT_EQ(Messages(), std::vector<QString>{GetParam().refusal});
}

INSTANTIATE_TEST_SUITE_P(Cases, MailCheckTest,
                         ::testing::Values(MailCheckCase{"lbledtAddress", "请输入邮件地址！"},
                                           MailCheckCase{"mmoBody", "请输入邮件内容！"},
                                           MailCheckCase{"lbledtFrom", "请输入您自己的邮件地址！"},
                                           MailCheckCase{"lbledtSMTPHost",
                                                         "请输入发送邮件的SMTP服务器地址！"}),
                         [](const auto& info) { return std::string(info.param.field); });

TEST_F(ActionDialogTest, MailTestLogsInToTheServer)
{
    test::SmtpServerOptions options;
    // The same account and password as in FullMailParams, so the login succeeds.
    options.account = {"me", "secret"};
    test::LoopbackSmtpServer server(options);
    TFrmActCfg_Net_Mail dialog(FullMailParams(server.HostText()));
    QTest::mouseClick(Find<QPushButton>(dialog, "btnTest"), Qt::LeftButton);
    EXPECT_EQ(Messages(), std::vector<QString>{"测试成功！"});
    // The server handles its side of the session separately, so the test waits for it to be
    // recorded before reading the first entry.
    ASSERT_TRUE(server.WaitForSessions(1, std::chrono::seconds(5)));
    EXPECT_EQ(server.Sessions()[0].authUser, "me");
}

TEST_F(ActionDialogTest, MailTestWithAWrongPasswordFails)
{
    test::SmtpServerOptions options;
    // The dialog sends "secret", so only the password differs and the login is what fails.
    options.account = {"me", "other"};
    test::LoopbackSmtpServer server(options);
    TFrmActCfg_Net_Mail dialog(FullMailParams(server.HostText()));
    QTest::mouseClick(Find<QPushButton>(dialog, "btnTest"), Qt::LeftButton);
    EXPECT_EQ(Messages(), std::vector<QString>{"测试失败！"});
}

TEST_F(ActionDialogTest, MailTestWithoutAServerShowsTheCheckThenTheFailure)
{
    TFrmActCfg_Net_Mail dialog(FullMailParams(""));
    QTest::mouseClick(Find<QPushButton>(dialog, "btnTest"), Qt::LeftButton);
    // The blank server gives two boxes: the check names the missing field, and the test then still
    // reports its own failure.
    EXPECT_EQ(Messages(), (std::vector<QString>{"请输入发送邮件的SMTP服务器地址！", "测试失败！"}));
    EXPECT_FALSE(dialog.isVisible() && dialog.result() == QDialog::Accepted);
}

// The table of the kinds

class ActionSettingsDialogsTest : public ActionDialogTest {
protected:
    // Refers to the mocks of the base class. Those are constructed before this member and
    // destroyed after it.
    ActionSettingsDialogs dialogs_{
        ActionDialogContext{nullptr, sound_, {}, network_, "/sounds/", "/none.ini", {}}};
    test::DialogScript script_;
};

struct RouteCase {
    const char* kind;
    const char* caption;
};

class ActionRouteTest : public ActionSettingsDialogsTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(ActionRouteTest, OpensTheKindsDialogOwnedByTheNamedWindowAndCancelKeepsTheParams)
{
    QWidget view;
    // Names the owner for dialogs opened while the scope lives; the parent check below shows that
    // the dialog took it from here.
    const DialogOwnerScope owner(view);
    QString caption;
    const QWidget* parent = nullptr;
    // Caption and parent are copied out while the dialog is open, since it no longer exists when
    // ConfigureAction returns.
    script_.Then<ActionConfigDialog>([&](ActionConfigDialog& dialog) {
        caption = dialog.windowTitle();
        parent = dialog.parentWidget();
        EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
        dialog.CancelButton()->click();
    });
    // An item unknown to the dialogs. Written params would lose it, so finding it unchanged proves
    // that cancelling writes nothing.
    std::string params = "Keep=1";
    EXPECT_FALSE(dialogs_.ConfigureAction(GetParam().kind, params));
    EXPECT_EQ(caption, GetParam().caption);
    EXPECT_EQ(parent, &view);
    EXPECT_TRUE(view.findChildren<ActionConfigDialog*>().isEmpty()) << "the dialog outlived its run";
    EXPECT_EQ(params, "Keep=1");
    EXPECT_EQ(script_.Unexpected(), 0);
}

// Written out by hand, apart from the table under test, so that a wrong entry there is noticed.
// The four power kinds share one caption, and so do the last three window kinds.
const RouteCase kRoutes[] = {
    {"Action_Sound_PlaySound", "播放声音"},
    {"Action_Sound_PCSpeaker", "PC喇叭设置"},
    {"Action_Sys_RunExe", "运行程序"},
    {"Action_Sys_Shutdown", "关机"},
    {"Action_Sys_Reboot", "关机"},
    {"Action_Sys_Logoff", "关机"},
    {"Action_Sys_PowerState", "关机"},
    {"Action_Net_NetWeather", "网络天气预报设置"},
    {"Action_Net_NetSend", "网络消息设置"},
    {"Action_Net_Mail", "邮件设置"},
    {"Action_Win_Default", "默认提醒窗口设置"},
    {"Action_Win_Flat", "浮动窗口设置"},
    {"Action_Win_MSN", "MSN窗口设置"},
    {"Action_Win_MagicFlash", "窗口设置"},
    {"Action_Win_Msg", "窗口设置"},
    {"Action_Win_Note", "窗口设置"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ActionRouteTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(ActionSettingsDialogsTest, EveryKindOfTheTableHasARouteCase)
{
    // Equal sizes and a hit for each of the distinct kinds together mean that both hold the same
    // kinds. A kind added to the table alone fails here.
    ASSERT_EQ(ActionDialogTable().size(), std::size(kRoutes));
    for (const RouteCase& route : kRoutes)
        EXPECT_EQ(ActionDialogTable().count(route.kind), 1u) << route.kind;
}

TEST_F(ActionSettingsDialogsTest, AnUnknownKindReportsFalseWithoutADialog)
{
    std::string params = "Keep=1";
    // No answer is scripted, since an unknown kind has to return before any dialog opens.
    EXPECT_FALSE(dialogs_.ConfigureAction("Action_Nothing", params));
    EXPECT_EQ(params, "Keep=1");
}

TEST_F(ActionSettingsDialogsTest, OkReplacesTheParams)
{
    script_.Then<ActionConfigDialog>([](ActionConfigDialog& dialog) { dialog.OkButton()->click(); });
    // The Old item is gone afterwards: OK replaces the caller's string as a whole and does not
    // merge into it.
    std::string params = P({{"FileName", "/s/a.wav"}, {"Old", "1"}});
    EXPECT_TRUE(dialogs_.ConfigureAction("Action_Sound_PlaySound", params));
    EXPECT_EQ(params, "FileName=/s/a.wav");
}

TEST_F(ActionSettingsDialogsTest, PowerActionStartsOnTheGivenExit)
{
    script_.Then<ActionConfigDialog>([](ActionConfigDialog& dialog) { dialog.OkButton()->click(); });
    std::string params;
    EXPECT_TRUE(dialogs_.ConfigurePowerAction(TSystemExit::Logoff, params));
    // With empty params the given exit decides, so Logoff yields flag 0, unforced. The action's
    // name comes back inside the params, because the user may have switched to another exit in the
    // dialog.
    EXPECT_EQ(params, P({{"ActionName", "Action_Sys_Logoff"}, {"ExitFlag", "0"}, {"isForce", "0"}}));
}

} // namespace
} // namespace almanest
