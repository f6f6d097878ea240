// End to end on a loopback weather site: a due reminder with the weather report action fires in the
// assembled program and shows the two-day forecast window, the window's timers running while the page is
// on its way; an imported reminder whose site fails shows the warning and leaves its trace in the log; the
// action's settings dialog finds the city's code in the program's city-code file.
#include "foundation/reminders/ReminderExportLine.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"
#include "foundation/threads/MessagePump.h"
#include "store/importexport/ReminderTextImport.h"
#include "store/reminders/RemindType.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestData.h"
#include "ui/DialogScript.h"
#include "ui/ProgramFixture.h"
#include "ui/actionsettings/ActionConfigNetwork.h"
#include "weather/NetWeather.h"
#include "weather/NetWeatherReport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <gmock/gmock.h>
#include <optional>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);
const TDateTime kDue = kNow + EncodeTime(0, 0, 30, 0);
constexpr char kBeijingPath[] = "/detail.php?city=%B1%B1%BE%A9";
const QString kReportTitle = QStringLiteral("北京 近两日天气预报");

// The program folder's Res/ (the program sets g_ResPath to it when it starts).
fs::path ResFolder()
{
    return fs::path(g_AppPath) / "Res";
}

std::string WeatherAction(const std::string& cityId)
{
    return "ActionName=Action_Net_NetWeather" + std::string(kActionParamsSeparator) + "CityName=北京" +
           std::string(kActionParamsSeparator) + "CityID=" + cityId;
}

class WeatherReportActionTest : public test::ProgramTest {
protected:
    WeatherReportActionTest()
    {
        fs::create_directories(ResFolder());
        fs::copy_file(test::ShippedAssetPath("Res/WeatherDesc.ini"), ResFolder() / "WeatherDesc.ini");
        IniWriteString(kNetWeatherRootSection, kNetWeatherRootKey, server_.Url("/"));
    }

    // The site's page of 北京, sent in GBK after `delay`.
    void ServeForecast(std::chrono::milliseconds delay = {})
    {
        test::ScriptedHttpResponse page = test::ScriptedHttpResponse::Ok(
            Utf8ToGb18030(test::ReadFileBytes(test::TestDataPath("weather/report_detail.html"))),
            "text/html");
        page.delay = delay;
        server_.SetResponse(kBeijingPath, std::move(page));
    }

    TFrmAlmanest3& LogIn()
    {
        AddAccount("甲", "", true);
        program_ = NewProgram();
        program_->ActionServices().WeatherReport().SetOnlineCheck([] { return true; });
        EXPECT_TRUE(program_->Login());
        return program_->MainWindow();
    }

    static TScheduleInfo DueReminder(const std::string& caption, const std::string& actions)
    {
        TScheduleInfo info;
        InitScheduleInfo(info);
        info.Caption = caption;
        info.Parent = kRootGroupId;
        info.StartTime = kDue;
        info.isUseTime = true;
        info.Enabled = true;
        info.Actions = actions;
        UpdateNextTrigger(info, Now());
        return info;
    }

    // Lets the main loop fire what is due; the report waits for its page meanwhile.
    void FireDueReminders(TFrmAlmanest3& window)
    {
        clock_.Set(kDue);
        window.MainTimerTick();
        QCoreApplication::processEvents();
    }

    static const TFrmMsnMsg* MessageWindow(const QString& title)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* message = qobject_cast<TFrmMsnMsg*>(widget);
            if (message != nullptr && message->isVisible() && message->title() == title)
                return message;
        }
        return nullptr;
    }

    static const TFrmMsnMsg* WarningWindow(const QString& text)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* message = qobject_cast<TFrmMsnMsg*>(widget);
            if (message != nullptr && message->isVisible() && message->kind() == MsnMsgKindWarning &&
                message->messageText() == text)
                return message;
        }
        return nullptr;
    }

    ClockOverride clock_{kNow};
    test::LoopbackHttpServer server_;
};

TEST_F(WeatherReportActionTest, ADueReminderShowsTheTwoDayForecastOfItsCity)
{
    TFrmAlmanest3& window = LogIn();
    TRemindDB& db = window.RemindDB();
    TScheduleInfo info = DueReminder("看天气", WeatherAction("101010100"));
    ASSERT_TRUE(db.Reminders().SaveReminder(true, info));
    db.Today().RefreshTodaySpecial(info, 0);
    ServeForecast(std::chrono::milliseconds(300));
    // The page takes a while: the window's timers keep running while the report waits for it (through
    // the message pump that main() installs).
    const ScopedMessagePump pump([] { QCoreApplication::processEvents(); });
    std::optional<bool> reportShownWhenTimerRan;
    QTimer::singleShot(50, [&] { reportShownWhenTimerRan = MessageWindow(kReportTitle) != nullptr; });

    FireDueReminders(window);

    EXPECT_EQ(reportShownWhenTimerRan, false);
    const TFrmMsnMsg* report = MessageWindow(kReportTitle);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->messageText().toStdString(),
              std::string("今日： 18°C ~  25°C\r\n白天：小雨\r\n晚上：雾\r\n\r\n"
                          "明日： 12°C ~  20°C\r\n白天：多云间晴\r\n晚上：晴"));
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(WeatherReportActionTest, AnImportedReminderWhoseSiteFailsShowsTheWarningAndLogsIt)
{
    TFrmAlmanest3& window = LogIn();
    server_.SetResponse(kBeijingPath, test::ScriptedHttpResponse::Status(503, "Service Unavailable"));
    TParsedReminderFile file =
        ParseReminderLines({ScheduleInfoToLine(DueReminder("看天气", WeatherAction("101010100")))});
    ASSERT_EQ(file.Reminders.size(), 1u);
    ASSERT_EQ(ImportReminderFile(window.RemindDB(), file, kRootGroupId, TImportMode::Append).Imported, 1);

    FireDueReminders(window);

    EXPECT_NE(WarningWindow(QString::fromUtf8(SNetWeatherFailed)), nullptr);
    EXPECT_EQ(MessageWindow(kReportTitle), nullptr);
    EXPECT_THAT(Gb18030ToUtf8(test::ReadFileBytes(g_LogFile)),
                HasSubstr("Weather report of 北京 not shown: 读取天气预报失败！"));
}

TEST_F(WeatherReportActionTest, TheSettingsDialogLooksTheCodeUpInTheProgramsCityFile)
{
    std::ofstream(ResFolder() / "WeatherCode.ini") << Utf8ToGb18030("[stations]\r\n杭州=101210101\r\n");
    LogIn();
    TActionServices services = program_->ActionServices().Services(g_AppPath + "Sounds/");

    test::DialogScript script;
    script.Then<TFrmActCfg_Net_NetWeather>([](TFrmActCfg_Net_NetWeather& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("cbbCityName"))->setEditText(QStringLiteral("杭州"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblCityID"))->text(),
                  QStringLiteral("101210101"));
        dialog.OkButton()->click();
    });
    std::string params = "ActionName=Action_Net_NetWeather";
    ASSERT_TRUE(services.Dialogs.ConfigureAction("Action_Net_NetWeather", params));
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(GetStrValue(params, "CityName", kActionParamsSeparator), "杭州");
    EXPECT_EQ(GetStrValue(params, "CityID", kActionParamsSeparator), "101210101");
}

} // namespace
} // namespace almanest
