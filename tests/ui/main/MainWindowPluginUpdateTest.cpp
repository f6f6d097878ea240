// End to end on a loopback update server: the Tools menu command "更新天气预报插件" installs a new package
// whose plug-in the next weather run uses, and the delayed start updates automatically only when the
// settings ask for it and the machine is online.
#include "foundation/crypto/Sha256.h"
#include "foundation/net/UpdateCheck.h"
#include "foundation/settings/IniKeys.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestData.h"
#include "support/ZipFixture.h"
#include "ui/ProgramFixture.h"
#include "weather/WeatherInfoFile.h"
#include "weather/plugins/WeatherPlugin.h"
#include "weather/update/WeatherPackageFolders.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <fstream>

namespace almanest {
namespace {

namespace fs = std::filesystem;

constexpr char kDescriptionPath[] = "/download/lumenkai/Almanest/UpdateInfo.ini";
constexpr char kPackagePath[] = "/Almanest/weather.zip";
const TDateTime kNow = EncodeDateTime(2026, 12, 17, 10, 0, 0, 0);

// The shipped plug-in, reading its pages from another path of the server.
std::string MovedPlugin()
{
    std::string script = test::ReadFileBytes(test::ShippedAssetPath("Plugins/Weather/Weathercomcn.dsf"));
    const std::string::size_type at = script.find("'/weather/'");
    EXPECT_NE(at, std::string::npos);
    return script.replace(at, 11, "'/weather2/'");
}

class MainWindowPluginUpdateTest : public test::ProgramTest {
protected:
    MainWindowPluginUpdateTest()
    {
        fs::create_directories(WeatherPluginFolder());
        fs::copy(test::ShippedAssetPath("Plugins/Weather"), WeatherPluginFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        IniWriteString("WeatherInfo", "WeathercomcnServer", server_.Url(""));
        IniWriteString("WeatherInfo", "NetWeatherCityName", "北京");
        IniWriteString("WeatherInfo", "NetWeatherCityCode", "101010100");
        IniWriteString("system", "UseProxySet", "0");
        IniWriteString(kUpdateServerSection, kUpdateServerKey, server_.Url("/"));
        // A cache file: start-up runs no plug-in.
        std::ofstream(WeatherInfoFile()) << "[system]\nDayNums=3\n";
        const std::string page = test::ReadFileBytes(test::TestDataPath("weather/weathercomcn_city.html"));
        server_.SetResponse("/weather2/101010100.shtml", test::ScriptedHttpResponse::Ok(page, "text/html"));

        const fs::path package = sandbox_.folder() / "package.zip";
        test::WriteZip(package, {{"Plugins/Weather/Weathercomcn.dsf", MovedPlugin()}});
        const std::string bytes = test::ReadFileBytes(package);
        server_.SetResponse(kPackagePath, test::ScriptedHttpResponse::Ok(bytes, "application/zip"));
        server_.SetResponse(kDescriptionPath,
                            test::ScriptedHttpResponse::Ok(
                                "[weather]\r\nver=20261217\r\nsha256=" + Sha256Hex(bytes) + "\r\n"));
    }

    TFrmAlmanest3& LogIn()
    {
        AddAccount("甲", "", true);
        program_ = NewProgram();
        EXPECT_TRUE(program_->Login());
        TFrmAlmanest3& window = program_->MainWindow();
        window.SetOnlineTest([this] { return online_; });
        return window;
    }

    static bool Eventually(const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    static QString BalloonText()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* message = qobject_cast<TFrmMsnMsg*>(widget);
            if (message != nullptr && message->title() == QStringLiteral("LumenkaiAlmanest"))
                return message->messageText();
        }
        return {};
    }

    std::size_t RequestsFor(const std::string& path) const
    {
        std::size_t count = 0;
        for (const auto& request : server_.Requests())
            count += request.Path() == path ? 1 : 0;
        return count;
    }

    // The Tools menu's command.
    static QAction* UpdateCommand(TFrmAlmanest3& window)
    {
        for (QAction* menu : window.menuBar()->actions()) {
            if (menu->text() != QStringLiteral("工具(&T)"))
                continue;
            for (QAction* item : menu->menu()->actions()) {
                if (item->text() == QStringLiteral("更新天气预报插件"))
                    return item;
            }
        }
        return nullptr;
    }

    ClockOverride clock_{kNow};
    test::LoopbackHttpServer server_;
    bool online_ = true;
};

TEST_F(MainWindowPluginUpdateTest, TheToolsCommandInstallsAPluginThatTheNextRunUses)
{
    TFrmAlmanest3& window = LogIn();
    QAction* command = UpdateCommand(window);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());

    command->trigger();

    EXPECT_EQ(BalloonText(), QStringLiteral("天气预报插件更新完毕！"));
    EXPECT_EQ(IniReadString("system", "FDownFile_ver", ""), "20261217");
    EXPECT_EQ(IniReadString("system", "FDownFile_weathertime", ""), "20261217");

    window.RunWeatherScript("北京", "101010100");
    ASSERT_TRUE(Eventually([] { return IniReadString("Day0", "hi", "", WeatherInfoFile()) == "8"; }));
    EXPECT_EQ(RequestsFor("/weather2/101010100.shtml"), 1u);
    EXPECT_EQ(RequestsFor("/weather/101010100.shtml"), 0u);

    CloseLeftWindows();
    command->trigger();
    EXPECT_EQ(BalloonText(), QStringLiteral("今天已经更新过了，请不要频繁的更新！"));
}

TEST_F(MainWindowPluginUpdateTest, TheDelayedStartUpdatesOnlyWhenAskedForAndOnline)
{
    TFrmAlmanest3& window = LogIn();
    EXPECT_TRUE(window.DelayedStartTimer().isSingleShot());
    EXPECT_EQ(window.DelayedStartTimer().interval(), 10000);

    IniWriteString("WeatherInfo", "SysAutoUpdateWeather", "0");
    window.tmrDelayedStartTimer();
    online_ = false;
    IniWriteString("WeatherInfo", "SysAutoUpdateWeather", "1");
    window.tmrDelayedStartTimer();
    EXPECT_EQ(RequestsFor(kDescriptionPath), 0u);
    EXPECT_FALSE(window.DelayedStartTimer().isActive());

    online_ = true;
    window.tmrDelayedStartTimer();
    EXPECT_EQ(RequestsFor(kPackagePath), 1u);
    EXPECT_EQ(BalloonText(), QStringLiteral("天气预报插件更新完毕！"));
    EXPECT_EQ(FindWeatherScript("Weathercomcn"),
              fs::path(WeatherPackageFolder() + "Plugins/Weather/Weathercomcn.dsf"));
}

} // namespace
} // namespace almanest
