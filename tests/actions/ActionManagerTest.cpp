// Tests of the action manager: every kind in every mode against fakes, and the running of action chains.
#include "actions/ActionManager.h"

#include "actions/ActionFakes.h"
#include "actions/UnwiredActionServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs TActionManager against the recording fakes and compares three things: the returned result,
// the params afterwards and the ordered list of events. Single kinds go through DoAction, mostly
// from a table of cases that a separate test checks for gaps; chains of actions go through
// DoActions with the list stored in the record. The last test replaces the fakes with
// TUnwiredActionServices to see how actions fail when no service stands behind them.
class ActionManagerFixture {
protected:
    // The caption shows up as "R" in the window events, which proves that the record reached the
    // window.
    ActionManagerFixture() { record.Caption = "R"; }

    // The order of these members matters: services is built from events and manager from services,
    // and members are built in declaration order and destroyed in reverse.
    Events events;
    FakeActionServices services{events};
    TActionManager manager{services.Services()};
    TScheduleInfo record;
};

// The caption and the hint of every kind come back in the params, and nothing happens outside.
class DescribeKindTest : public ActionManagerFixture, public ::testing::TestWithParam<TActionKind> {};

TEST_P(DescribeKindTest, CaptionAndHintReplaceTheParams)
{
    const TActionKind& kind = GetParam();
    // The params start out with foreign content to show that the caption replaces the whole text
    // and is not merged into it. The hint is then asked for with the caption still in params, and
    // has to replace that too.
    std::string params = Params("ActionName=x|FileName=a.wav");
    EXPECT_TRUE(manager.DoAction(kind.Name, record, amCaption, params));
    EXPECT_EQ(params, kind.Caption);
    EXPECT_TRUE(manager.DoAction(kind.Name, record, amHint, params));
    EXPECT_EQ(params, kind.Hint);
    EXPECT_THAT(events, IsEmpty());
}

// The kind's name becomes the test's name. GoogleTest accepts letters, digits and underscores
// there and needs the names to differ, so the kind names must keep to that.
INSTANTIATE_TEST_SUITE_P(AllKinds, DescribeKindTest, ::testing::ValuesIn(ActionKinds),
                         [](const auto& info) { return std::string(info.param.Name); });

// One call of DoAction with its complete outcome. The params, the events and paramsAfter are
// written in the readable form; an empty events list means that nothing at all may happen outside.
struct DispatchCase {
    const char* kind;
    TActionMode mode;
    const char* params;
    bool result;
    std::vector<std::string> events;
    const char* paramsAfter; // nullptr: the params stay as they were
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DispatchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DispatchCase& c, std::ostream* os)
{
    *os << c.kind << " mode " << int(c.mode) << " " << c.params;
}

class DispatchTest : public ActionManagerFixture, public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, RunTestAndConfigureDoWhatTheKindDoes)
{
    const DispatchCase& c = GetParam();
    std::string params = Params(c.params);
    EXPECT_EQ(manager.DoAction(c.kind, record, c.mode, params), c.result);
    EXPECT_EQ(events, c.events);
    // A null paramsAfter compares with the input again, so an action that writes into the caller's
    // params fails its case. This is what shows that isTestAction=1 goes into a copy.
    EXPECT_EQ(Readable(params), c.paramsAfter ? c.paramsAfter : c.params);
}

// The five pop-up windows: a test opens the window on a copy with isTestAction=1.
#define POPUP_CASES(KIND, WINDOW)                                                                            \
    DispatchCase{KIND, amRun, "AutoCloseSec=5", true, {"window " WINDOW " R AutoCloseSec=5"}, nullptr},      \
        DispatchCase{                                                                                        \
            KIND,   amTest, "AutoCloseSec=5", true, {"window " WINDOW " R AutoCloseSec=5|isTestAction=1"},   \
            nullptr},                                                                                        \
        DispatchCase                                                                                         \
    {                                                                                                        \
        KIND, amConfig, "AutoCloseSec=5", true, {"configure " KIND " AutoCloseSec=5"},                       \
            "AutoCloseSec=5|Edited=1|ActionName=" KIND                                                       \
    }

// The hidden kinds open the default window when they run; a test and a configure do nothing.
#define HIDDEN_CASES(KIND)                                                                                   \
    DispatchCase{KIND, amRun, "AutoCloseSec=5", true, {"window Default R AutoCloseSec=5"}, nullptr},         \
        DispatchCase{KIND, amTest, "AutoCloseSec=5", true, {}, nullptr}, DispatchCase                        \
    {                                                                                                        \
        KIND, amConfig, "AutoCloseSec=5", true, {}, nullptr                                                  \
    }

// Adjacent literals are joined by the compiler, so both arguments must be string literals.
// Edited=1 comes from the fake dialog, and ActionName follows it because the manager adds the name
// after the dialog closes. PARAMS must not be empty, as the expected text puts a separator right
// after it.
#define CONFIGURE_CASE(KIND, PARAMS)                                                                         \
    DispatchCase                                                                                             \
    {                                                                                                        \
        KIND, amConfig, PARAMS, true, {"configure " KIND " " PARAMS}, PARAMS "|Edited=1|ActionName=" KIND    \
    }

// Rules fixed by the single rows: a bare sound name goes under /snd/, while D:\music\a.mp3 keeps
// its folder and gets forward slashes. A blank melody or city code still returns true without
// calling the service, but a net message without host or text returns false. ExitFlag counts from
// 0 to 3; x and 4 fail with a log entry. The power dialogs add no ActionName. An unusable ShowType
// gives Normal. RunParams is split at blanks outside quotes, so "a;rm -rf b" is three plain
// arguments and not a command line.
const DispatchCase kDispatchCases[] = {
    POPUP_CASES("Action_Win_Default", "Default"),
    POPUP_CASES("Action_Win_Msg", "Msg"),
    POPUP_CASES("Action_Win_Note", "Note"),
    POPUP_CASES("Action_Win_MSN", "Msn"),
    POPUP_CASES("Action_Win_Flat", "Flat"),
    HIDDEN_CASES("Action_Win_Calendar"),
    HIDDEN_CASES("Action_Win_MSAgent"),
    HIDDEN_CASES("Action_Net_NetMsg"),
    HIDDEN_CASES("Action_Net_FTP"),
    HIDDEN_CASES("Action_Net_BrowseUrl"),
    HIDDEN_CASES("Action_Net_CheckUpdate"),
    {"Action_Win_MagicFlash", amRun, "SkinFile=a", true, {"window MagicFlash R SkinFile=a"}, nullptr},
    {"Action_Win_MagicFlash", amTest, "SkinFile=a", true, {"window MagicFlash R SkinFile=a"}, nullptr},
    CONFIGURE_CASE("Action_Win_MagicFlash", "SkinFile=a"),
    {"Action_Sound_PlaySound", amRun, "FileName=ring.wav", true, {"play /snd/ring.wav"}, nullptr},
    {"Action_Sound_PlaySound", amTest, "FileName=ring.wav", true, {"play /snd/ring.wav"}, nullptr},
    {"Action_Sound_PlaySound", amRun, "FileName=D:\\music\\a.mp3", true, {"play D:/music/a.mp3"}, nullptr},
    CONFIGURE_CASE("Action_Sound_PlaySound", "FileName=ring.wav"),
    {"Action_Sound_PCSpeaker", amRun, "MusicString=CDE", true, {"melody CDE"}, nullptr},
    {"Action_Sound_PCSpeaker", amTest, "MusicString=CDE", true, {"melody CDE"}, nullptr},
    {"Action_Sound_PCSpeaker", amRun, "MusicString=  ", true, {}, nullptr},
    CONFIGURE_CASE("Action_Sound_PCSpeaker", "MusicString=CDE"),
    {"Action_Sound_VoiceTime", amRun, "", true, {"voice /snd/VoiceTime/ 0.000000"}, nullptr},
    {"Action_Sound_VoiceTime", amTest, "", true, {"voice /snd/VoiceTime/ 0.000000"}, nullptr},
    {"Action_Sound_VoiceTime", amConfig, "", true, {}, "ActionName=Action_Sound_VoiceTime"},
    {"Action_Net_NetTimeAdjust", amRun, "", true, {"adjust []", "infoTitled 网络对时成功！"}, nullptr},
    {"Action_Net_NetTimeAdjust", amTest, "", true, {"adjust []", "infoTitled 网络对时成功！"}, nullptr},
    {"Action_Net_NetTimeAdjust", amConfig, "", true, {}, "ActionName=Action_Net_NetTimeAdjust"},
    {"Action_Net_NetWeather",
     amRun,
     "CityID=101010100|CityName=北京",
     true,
     {"weather 101010100 北京"},
     nullptr},
    {"Action_Net_NetWeather",
     amTest,
     "CityID=101010100|CityName=北京",
     true,
     {"weather 101010100 北京"},
     nullptr},
    {"Action_Net_NetWeather",
     amRun,
     "CityID= |CityName=北京",
     true,
     {"log error Weather report skipped: no city code for the city \"北京\""},
     nullptr},
    CONFIGURE_CASE("Action_Net_NetWeather", "CityID=101010100"),
    {"Action_Net_NetSend", amRun, "Host=pc1|Msg=hi", true, {"netsend pc1 hi"}, nullptr},
    {"Action_Net_NetSend", amTest, "Host=pc1|Msg=hi", true, {"netsend pc1 hi"}, nullptr},
    {"Action_Net_NetSend", amRun, "Host= |Msg=hi", false, {}, nullptr},
    {"Action_Net_NetSend", amRun, "Host=pc1", false, {}, nullptr},
    CONFIGURE_CASE("Action_Net_NetSend", "Host=pc1"),
    {"Action_Net_Mail",
     amRun,
     "Address=a@b.cn|From=me@b.cn|Subject=S|Body=B|SMTPHost=smtp.b.cn|SMTPLogin=1|SMTPAccount=me|SMTPPwd=pw",
     true,
     {"mail a@b.cn me@b.cn S B smtp.b.cn login me pw", "info 发送邮件成功!"},
     nullptr},
    {"Action_Net_Mail",
     amTest,
     "Address=a@b.cn|SMTPLogin=0",
     true,
     {"mail a@b.cn     nologin  ", "info 发送邮件成功!"},
     nullptr},
    CONFIGURE_CASE("Action_Net_Mail", "Address=a@b.cn"),
    {"Action_Sys_Shutdown", amRun, "ExitFlag=1|isForce=1", true, {"exit 1 force"}, nullptr},
    {"Action_Sys_Shutdown", amTest, "ExitFlag=1", true, {"exit 1 noforce"}, nullptr},
    {"Action_Sys_Shutdown",
     amRun,
     "ExitFlag=x",
     false,
     {"log error Power action without a usable ExitFlag"},
     nullptr},
    {"Action_Sys_Shutdown",
     amRun,
     "ExitFlag=4",
     false,
     {"log error Power action without a usable ExitFlag"},
     nullptr},
    {"Action_Sys_Shutdown", amConfig, "", true, {"powerdialog 1 "}, "Edited=1"},
    {"Action_Sys_Shutdown",
     amConfig,
     "ExitFlag=3",
     true,
     {"powerdialog 3 ExitFlag=3"},
     "ExitFlag=3|Edited=1"},
    {"Action_Sys_Reboot", amRun, "ExitFlag=2", true, {"exit 2 noforce"}, nullptr},
    {"Action_Sys_Reboot", amTest, "ExitFlag=2", true, {"exit 2 noforce"}, nullptr},
    {"Action_Sys_Reboot", amConfig, "", true, {"powerdialog 2 "}, "Edited=1"},
    {"Action_Sys_Logoff", amRun, "ExitFlag=0", true, {"exit 0 noforce"}, nullptr},
    {"Action_Sys_Logoff", amTest, "ExitFlag=0", true, {"exit 0 noforce"}, nullptr},
    {"Action_Sys_Logoff", amConfig, "", true, {"powerdialog 0 "}, "Edited=1"},
    // The exit follows ExitFlag alone, whatever the kind.
    {"Action_Sys_PowerState", amRun, "ExitFlag=1", true, {"exit 1 noforce"}, nullptr},
    {"Action_Sys_PowerState", amTest, "ExitFlag=3", true, {"exit 3 noforce"}, nullptr},
    {"Action_Sys_PowerState",
     amConfig,
     "ExitFlag=x",
     true,
     {"powerdialog 3 ExitFlag=x"},
     "ExitFlag=x|Edited=1"},
    {"Action_Sys_RunExe",
     amRun,
     "FileName=/opt/tools/run.sh|RunParams=-a \"two words\"|ShowType=2",
     true,
     {"open /opt/tools/run.sh [-a][two words] /opt/tools/ Minimized"},
     nullptr},
    {"Action_Sys_RunExe",
     amTest,
     "FileName=C:\\tools\\run.exe|ShowType=x",
     true,
     {"open C:/tools/run.exe  C:/tools/ Normal"},
     nullptr},
    {"Action_Sys_RunExe",
     amRun,
     "FileName=notes.txt|RunParams=a;rm -rf b|ShowType=3",
     true,
     {"open notes.txt [a;rm][-rf][b]  Hidden"},
     nullptr},
    CONFIGURE_CASE("Action_Sys_RunExe", "FileName=/bin/true"),
    // Names that are no built-in kind go to the plug-in hook, which does nothing and fails.
    {"action_win_default", amRun, "", false, {"log error No action kind named action_win_default"}, nullptr},
    {"Action_Plugin_Whatever", amCaption, "x", false, {}, nullptr},
    // A mode outside the five does nothing.
    {"Action_Win_Default", static_cast<TActionMode>(7), "x", false, {}, nullptr},
};

// No name generator is given, so the cases are numbered by their place in the table, and a new row
// in the middle shifts the numbers after it. The text from PrintTo identifies a case more
// reliably.
INSTANTIATE_TEST_SUITE_P(Kinds, DispatchTest, ::testing::ValuesIn(kDispatchCases));

// Every kind appears in the table with run, test and configure.
TEST(DispatchTableTest, CoversEveryKindInEveryActingMode)
{
    // Walks the real list of kinds, so a kind added there without its table rows fails here and
    // does not go untested unnoticed.
    for (const TActionKind& kind : ActionKinds) {
        // Caption and hint are left out because DescribeKindTest already runs them for the same
        // list of kinds.
        for (TActionMode mode : {amRun, amTest, amConfig}) {
            const bool covered =
                std::any_of(std::begin(kDispatchCases), std::end(kDispatchCases),
                            [&](const DispatchCase& c) { return c.kind == kind.Name && c.mode == mode; });
            EXPECT_TRUE(covered) << kind.Name << " mode " << int(mode);
        }
    }
}

// Joins the fixture to ::testing::Test for TEST_F. The fixture itself has no GoogleTest base,
// because TestWithParam already derives from Test and the parameterized classes would otherwise
// inherit it twice.
class ActionManagerTest : public ActionManagerFixture, public ::testing::Test {};

TEST_F(ActionManagerTest, ACancelledDialogStillNamesTheKindAndReportsFalse)
{
    services.dialogAccepts = false;
    std::string params = Params("AutoCloseSec=5");
    EXPECT_FALSE(manager.DoAction("Action_Win_Msg", record, amConfig, params));
    // ActionName is present without Edited=1: the manager writes the name whatever the dialog
    // answers, and hands that answer back as the result.
    EXPECT_EQ(Readable(params), "AutoCloseSec=5|ActionName=Action_Win_Msg");
}

TEST_F(ActionManagerTest, FailedNetworkTimeShowsTheErrorWindowAndFails)
{
    std::string params;
    // First failure: the service answers false. The error window appears and nothing is logged.
    services.serviceResult = false;
    EXPECT_FALSE(manager.DoAction("Action_Net_NetTimeAdjust", record, amRun, params));
    services.serviceResult = true;
    // Second failure: the service raises. The manager catches this, logs the reason and then shows
    // the same error window, so the caller sees a plain false both times.
    services.adjustTimeThrows = true;
    EXPECT_FALSE(manager.DoAction("Action_Net_NetTimeAdjust", record, amRun, params));
    EXPECT_THAT(events,
                ElementsAre("adjust []", "error 网络对时失败！", "adjust []",
                            "log error Network time adjustment failed: no answer from the time server",
                            "error 网络对时失败！"));
}

TEST_F(ActionManagerTest, FailedMailShowsItsMessageAndFails)
{
    services.serviceResult = false;
    std::string params = Params("Address=a@b.cn");
    EXPECT_FALSE(manager.DoAction("Action_Net_Mail", record, amRun, params));
    // Looks at the last event because the mail request itself is recorded before the message. A
    // failure is shown through the same info window as a success, with another text.
    EXPECT_EQ(events.back(), "info 发送邮件失败!");
}

TEST_F(ActionManagerTest, FailingServicesFailTheirActions)
{
    services.serviceResult = false;
    for (const char* kind : {"Action_Win_Default", "Action_Sys_RunExe", "Action_Net_NetSend"}) {
        // One text serves the three kinds, each reading its own names. Host and Msg must be
        // filled: without them the net message fails before it reaches the service, and the test
        // would pass for the wrong reason.
        std::string params = Params("FileName=a|Host=h|Msg=m");
        EXPECT_FALSE(manager.DoAction(kind, record, amRun, params)) << kind;
    }
}

class DoActionsTest : public ActionManagerTest {
protected:
    // Two runs of the same program share this global, so it is put back after each test, also when
    // an assertion has failed. Otherwise the default list set by one test would leak into the
    // next.
    ~DoActionsTest() override { g_DefaultActions = kDefaultActionsText; }

    // The events are not cleared between calls, so a test with several runs compares them as one
    // sequence.
    void Run(const char* actions, TActionMode mode = amRun)
    {
        record.Actions = Params(actions);
        manager.DoActions(record, mode);
    }
};

TEST_F(DoActionsTest, ABlankListRunsTheDefaultActions)
{
    Run("");
    // Blanks and tabs count as an empty list, so this run must open the same default window as the
    // first.
    Run("  \t ");
    // Changed between two runs to show that the default list is read at the time of each run. It
    // is an action list like any other, separators included, so it goes through Params.
    g_DefaultActions = Params("ActionName=Action_Sound_PCSpeaker|MusicString=C");
    Run(" ");
    EXPECT_THAT(events, ElementsAre("window Default R ActionName=Action_Win_Default",
                                    "window Default R ActionName=Action_Win_Default", "melody C"));
}

TEST_F(DoActionsTest, AnItemWithoutActionNameEndsTheChain)
{
    // The middle item has params but no ActionName. The chain stops there without an error, and
    // the third item is not reached although it is valid.
    Run("ActionName=Action_Win_Default#FileName=a.wav#ActionName=Action_Sound_VoiceTime");
    EXPECT_THAT(events, ElementsAre("window Default R ActionName=Action_Win_Default"));
}

TEST_F(DoActionsTest, AFailingActionEndsTheChain)
{
    // An empty Host fails before the service is called, so this run leaves no event and the
    // expected list starts with the mail of the second run.
    Run("ActionName=Action_Net_NetSend|Host=|Msg=hi#ActionName=Action_Win_Default");
    // The counterpart: a mail that succeeds lets the chain go on, in test mode too, where the
    // window gets isTestAction=1.
    Run("ActionName=Action_Net_Mail|Address=a#ActionName=Action_Win_Default", amTest);
    EXPECT_THAT(events, ElementsAre("mail a     nologin  ", "info 发送邮件成功!",
                                    "window Default R ActionName=Action_Win_Default|isTestAction=1"));
    events.clear();
    // Now the same mail fails. Its failure message is still shown, but the window after it is not
    // opened.
    services.serviceResult = false;
    Run("ActionName=Action_Net_Mail|Address=a#ActionName=Action_Win_Default");
    EXPECT_THAT(events, ElementsAre("mail a     nologin  ", "info 发送邮件失败!"));
}

TEST_F(DoActionsTest, AFailedWeatherReportDoesNotEndTheChain)
{
    // The weather service answers false, yet the chain goes on, unlike after a failed mail or net
    // message. The voice event does not depend on serviceResult, so its presence shows that the
    // second action was reached.
    services.serviceResult = false;
    Run("ActionName=Action_Net_NetWeather|CityID=101010100|CityName=北京#ActionName=Action_Sound_VoiceTime");
    EXPECT_THAT(events, ElementsAre("weather 101010100 北京", "voice /snd/VoiceTime/ 0.000000"));
}

TEST_F(DoActionsTest, AnExceptionLeavesTheChainAtOnce)
{
    // DoActions does not catch what a window raises: the exception reaches the caller and the
    // second window is not opened. The first one appears in the events because the fake records
    // before it raises.
    EXPECT_THROW(Run("ActionName=Action_Win_Msg|Throw=1#ActionName=Action_Win_Default"), std::runtime_error);
    EXPECT_THAT(events, ElementsAre("window Msg R ActionName=Action_Win_Msg|Throw=1"));
}

TEST_F(DoActionsTest, EveryActionGetsItsOwnCopyOfItsParams)
{
    // Test mode makes the manager add isTestAction=1 to the params. The second window must show
    // its own A=2 and a single isTestAction, with nothing carried over from the first action.
    Run("ActionName=Action_Win_Note|A=1#ActionName=Action_Win_Note|A=2", amTest);
    EXPECT_THAT(events, ElementsAre("window Note R ActionName=Action_Win_Note|A=1|isTestAction=1",
                                    "window Note R ActionName=Action_Win_Note|A=2|isTestAction=1"));
    // The stored list has to stay as it was; otherwise a test run would write isTestAction=1 into
    // the user's reminder.
    EXPECT_EQ(Readable(record.Actions), "ActionName=Action_Win_Note|A=1#ActionName=Action_Win_Note|A=2");
}

TEST(UnwiredActionServicesTest, ActionsReportFailureAndLogIt)
{
    // Built from the inside out, since the log writes to events, unwired logs through log, and the
    // manager calls unwired.
    Events events;
    FakeLog log(events);
    TUnwiredActionServices unwired(log);
    TActionManager manager(unwired.Services("/snd/"));
    TScheduleInfo record;
    for (const char* kind : {"Action_Win_Default", "Action_Win_Calendar", "Action_Net_NetTimeAdjust",
                             "Action_Net_Mail", "Action_Sys_Shutdown"}) {
        events.clear();
        // ExitFlag=1 is needed for the shutdown: without a usable flag it would fail earlier with
        // a different log entry, and the check of the first event would not match.
        std::string params = Params("ExitFlag=1|Address=a|FileName=a.wav");
        EXPECT_FALSE(manager.DoAction(kind, record, amRun, params)) << kind;
        // Stops the test here when nothing was logged, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(events.empty()) << kind;
        // Compares the first event alone, as network time and mail go on to show a message after
        // their service has failed.
        EXPECT_THAT(events.front(), ::testing::StartsWith("log error Action service not available")) << kind;
    }
    // A sound is logged the same way, but lets the chain go on.
    events.clear();
    std::string sound = Params("FileName=a.wav");
    // The result is true although nothing was played, so a chain with a sound in it continues to
    // the next action.
    EXPECT_TRUE(manager.DoAction("Action_Sound_PlaySound", record, amRun, sound));
    ASSERT_FALSE(events.empty());
    EXPECT_THAT(events.front(), ::testing::StartsWith("log error Action service not available"));
    // With no prompt to type into, an empty expected password passes and a set one is refused.
    EXPECT_TRUE(unwired.CheckPassword("", "p", "c"));
    EXPECT_FALSE(unwired.CheckPassword("secret", "p", "c"));
}

} // namespace
} // namespace almanest::test
