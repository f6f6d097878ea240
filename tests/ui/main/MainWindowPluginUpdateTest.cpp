// End to end on a loopback update server: the Tools menu command "更新天气预报插件" installs a new signed
// package whose plug-in the next weather run uses and refuses an unsigned one; while a server trickles or
// stays silent the window goes on and the command's window cancels the update; the delayed start updates
// automatically only when the settings ask for it and the machine is online.
#include "foundation/net/UpdateCheck.h"
#include "foundation/settings/IniKeys.h"
#include "support/Ed25519Signer.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestData.h"
#include "support/ZipFixture.h"
#include "ui/ProgramFixture.h"
#include "weather/WeatherInfoFile.h"
#include "weather/plugins/WeatherPlugin.h"
#include "weather/update/WeatherPackageFolders.h"
#include "weather/update/WeatherPluginUpdate.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <fstream>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each update asks for this description first, so the tests count requests for it to tell how many
// updates have started.
constexpr char kDescriptionPath[] = "/download/lumenkai/Almanest/UpdateInfo.ini";
constexpr char kPackagePath[] = "/Almanest/weather.zip";
constexpr char kSignaturePath[] = "/Almanest/weather.zip.sig";
// The clock's day, written 20261217, is what the tests expect as the recorded day of the update;
// the server announces the same number as its version.
const TDateTime kNow = EncodeDateTime(2026, 12, 17, 10, 0, 0, 0);

// The shipped plug-in, reading its pages from another path of the server.
std::string MovedPlugin()
{
    std::string script = test::ReadFileBytes(test::ShippedAssetPath("Plugins/Weather/Weathercomcn.dsf"));
    const std::string::size_type at = script.find("'/weather/'");
    // If the shipped script no longer held this text, replace() would throw on npos; this line
    // reports the cause first.
    EXPECT_NE(at, std::string::npos);
    // The 11 characters replaced are the nine of /weather/ and the two quotes. The new path lets
    // the server's request list show which of the two scripts ran.
    return script.replace(at, 11, "'/weather2/'");
}

class MainWindowPluginUpdateTest : public test::ProgramTest {
protected:
    // All files, settings and answers are prepared in the constructor, before LogIn builds the
    // program that reads them. The server and the key pair are members with their own
    // initialisation, so they are ready when this body starts.
    MainWindowPluginUpdateTest()
    {
        fs::create_directories(WeatherPluginFolder());
        // The shipped plug-ins are laid out as the installed ones. An update then has an older
        // script to take over from, and /weather/ would be requested if it did not.
        fs::copy(test::ShippedAssetPath("Plugins/Weather"), WeatherPluginFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        IniWriteString("WeatherInfo", "WeathercomcnServer", server_.Url(""));
        IniWriteString("WeatherInfo", "NetWeatherCityName", "北京");
        IniWriteString("WeatherInfo", "NetWeatherCityCode", "101010100");
        IniWriteString("system", "UseProxySet", "0");
        IniWriteString(kUpdateServerSection, kUpdateServerKey, server_.Url("/"));
        // The settings get only the public half of the key pair; the private half stays in the
        // test and signs the package below.
        IniWriteString(kUpdateServerSection, kWeatherPackageKeyKey, key_.publicKeyHex);
        IniWriteString("system", "AutoCheckUpgrade", "0"); // the program's own update check says nothing
        // A cache file: start-up runs no plug-in.
        std::ofstream(WeatherInfoFile()) << "[system]\nDayNums=3\n";
        const std::string page = test::ReadFileBytes(test::TestDataPath("weather/weathercomcn_city.html"));
        // The city page is set up only under /weather2/, the path that just the packaged script
        // uses, so a weather run can deliver data only with the new plug-in.
        server_.SetResponse("/weather2/101010100.shtml", test::ScriptedHttpResponse::Ok(page, "text/html"));

        const fs::path package = sandbox_.folder() / "package.zip";
        test::WriteZip(package, {{"Plugins/Weather/Weathercomcn.dsf", MovedPlugin()}});
        // The exact bytes of the package are kept, since the signature covers them and a later
        // test signs the same bytes with a different key.
        package_ = test::ReadFileBytes(package);
        server_.SetResponse(kPackagePath, test::ScriptedHttpResponse::Ok(package_, "application/zip"));
        server_.SetResponse(kSignaturePath,
                            test::ScriptedHttpResponse::Ok(test::SignEd25519(package_, key_.privateKeyHex)));
        server_.SetResponse(kDescriptionPath,
                            test::ScriptedHttpResponse::Ok("[weather]\r\nver=20261217\r\n"));
    }

    // Replaces the base fixture's LogIn for these tests. The online test reads online_ through the
    // captured fixture each time it is called, so a test can go offline or online after login.
    TFrmAlmanest3& LogIn()
    {
        AddAccount("甲", "", true);
        program_ = NewProgram();
        EXPECT_TRUE(program_->Login());
        TFrmAlmanest3& window = program_->MainWindow();
        window.SetOnlineTest([this] { return online_; });
        return window;
    }

    // Runs the event loop in slices of at most 20 ms until the condition holds or ten seconds have
    // passed. The condition is evaluated once more for the result, so it must stay true after
    // success and bear being called repeatedly.
    static bool Eventually(const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    // The window that says the update runs.
    static QProgressDialog* UpdateProgress()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            // Only a visible dialog counts, so one that is hidden but not yet deleted is treated
            // as finished; nullptr means that no update window is shown.
            if (progress != nullptr && progress->isVisible())
                return progress;
        }
        return nullptr;
    }

    // Finds the program's message window by its title and gives its text, or an empty string if
    // there is none. Visibility is not asked for, so a test that expects a second message closes
    // the first one beforehand.
    static QString BalloonText()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* message = qobject_cast<TFrmMsnMsg*>(widget);
            if (message != nullptr && message->title() == QStringLiteral("LumenkaiAlmanest"))
                return message->messageText();
        }
        return {};
    }

    // Paths are compared whole, so a request for /weather2/101010100.shtml is not counted for
    // /weather/101010100.shtml.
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
        // The command is looked up by the captions the user sees, first the menu and then the
        // item, so the test also covers its place in the menu. The result is nullptr if either is
        // missing.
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
    const test::Ed25519KeyPair key_ = test::MakeEd25519KeyPair();
    std::string package_;
    bool online_ = true;
};

TEST_F(MainWindowPluginUpdateTest, TheToolsCommandInstallsAPluginThatTheNextRunUses)
{
    TFrmAlmanest3& window = LogIn();
    QAction* command = UpdateCommand(window);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());

    command->trigger();

    // No event has been processed since the trigger, so the progress window has to be opened by
    // the command itself, before the download gets anywhere.
    EXPECT_NE(UpdateProgress(), nullptr) << "the command says that the update runs";
    // The message marks the end of the update. Until it appears the test keeps the event loop
    // running, and only then reads the recorded values.
    ASSERT_TRUE(Eventually([] { return !BalloonText().isEmpty(); }));
    EXPECT_EQ(BalloonText(), QStringLiteral("天气预报插件更新完毕！"));
    EXPECT_EQ(UpdateProgress(), nullptr);
    EXPECT_EQ(IniReadString("system", "FDownFile_ver", ""), "20261217");
    EXPECT_EQ(IniReadString("system", "FDownFile_weathertime", ""), "20261217");

    window.RunWeatherScript("北京", "101010100");
    // The cache file written by the constructor has no Day0 section, so the value is empty until
    // the weather run has fetched and parsed the page.
    ASSERT_TRUE(Eventually([] { return IniReadString("Day0", "hi", "", WeatherInfoFile()) == "8"; }));
    EXPECT_EQ(RequestsFor("/weather2/101010100.shtml"), 1u);
    EXPECT_EQ(RequestsFor("/weather/101010100.shtml"), 0u);

    // The success message is closed first, as BalloonText could otherwise return it instead of the
    // refusal.
    CloseLeftWindows();
    command->trigger();
    // There is no waiting here: the clock is still on the day of the first update, and the command
    // has to refuse at once, without going to the server.
    EXPECT_EQ(BalloonText(), QStringLiteral("今天已经更新过了，请不要频繁的更新！"));
}

TEST_F(MainWindowPluginUpdateTest, TheDelayedStartUpdatesOnlyWhenAskedForAndOnline)
{
    TFrmAlmanest3& window = LogIn();
    EXPECT_TRUE(window.DelayedStartTimer().isSingleShot());
    // The interval is ten seconds. The test only checks it and calls the handler directly, so that
    // it need not wait.
    EXPECT_EQ(window.DelayedStartTimer().interval(), 10000);

    IniWriteString("WeatherInfo", "SysAutoUpdateWeather", "0");
    // The first call has the network but not the setting, the second the setting but not the
    // network. Neither alone may cause a request for the description.
    window.tmrDelayedStartTimer();
    online_ = false;
    IniWriteString("WeatherInfo", "SysAutoUpdateWeather", "1");
    window.tmrDelayedStartTimer();
    EXPECT_EQ(RequestsFor(kDescriptionPath), 0u);
    EXPECT_FALSE(window.DelayedStartTimer().isActive());

    online_ = true;
    // Both conditions are now met, so this third call is the one that starts the update.
    window.tmrDelayedStartTimer();
    EXPECT_EQ(UpdateProgress(), nullptr) << "the automatic update runs unseen";
    ASSERT_TRUE(Eventually([] { return !BalloonText().isEmpty(); }));
    EXPECT_EQ(RequestsFor(kPackagePath), 1u);
    EXPECT_EQ(BalloonText(), QStringLiteral("天气预报插件更新完毕！"));
    // A script of this name also lies in the plug-in folder. The lookup has to prefer the one
    // unpacked into the package folder, otherwise the update would have no effect.
    EXPECT_EQ(FindWeatherScript("Weathercomcn"),
              fs::path(WeatherPackageFolder() + "Plugins/Weather/Weathercomcn.dsf"));
}

TEST_F(MainWindowPluginUpdateTest, APackageSignedWithAnotherKeyIsRefusedWithAClearMessage)
{
    // The signature is well formed and covers the right bytes, but its key pair is new, so it does
    // not match the public key in the settings. The answer is replaced before login, ahead of any
    // update.
    server_.SetResponse(kSignaturePath, test::ScriptedHttpResponse::Ok(test::SignEd25519(
                                            package_, test::MakeEd25519KeyPair().privateKeyHex)));
    TFrmAlmanest3& window = LogIn();

    UpdateCommand(window)->trigger();

    ASSERT_TRUE(Eventually([] { return !BalloonText().isEmpty(); }));
    EXPECT_EQ(BalloonText(), QString::fromUtf8(kWeatherPackageNotSignedText));
    // The refusal has to come before anything is unpacked, and no version may be recorded, so the
    // update does not count as done.
    EXPECT_FALSE(fs::exists(WeatherPackageFolder()));
    EXPECT_EQ(IniReadString("system", "FDownFile_ver", ""), "");
}

// One way for a server to stall: the request it holds up and the answer given to it. The name
// becomes the suffix of the test's name.
struct SlowServerCase {
    const char* name;
    const char* path;
    test::ScriptedHttpResponse response;
};

class MainWindowSlowUpdateTest : public MainWindowPluginUpdateTest,
                                 public ::testing::WithParamInterface<SlowServerCase> {};

TEST_P(MainWindowSlowUpdateTest, TheWindowGoesOnAndTheCommandsWindowCancelsTheUpdate)
{
    // Replaces the good answer from the constructor for this one path; the other paths keep
    // working, so the update gets exactly as far as the stalled request.
    server_.SetResponse(GetParam().path, GetParam().response);
    TFrmAlmanest3& window = LogIn();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // The timer stands for the window's own timers: it fires every 10 ms, but only while the event
    // loop is being served.
    timer.start(10);

    UpdateCommand(window)->trigger();
    // The ticks are counted only from the moment the request has reached the server, when the
    // update is surely waiting for it.
    ASSERT_TRUE(Eventually([this] { return RequestsFor(GetParam().path) == 1; }));
    const int ticksWhenAsked = ticks;
    // Twenty more ticks take about 0.2 seconds in a free event loop. If the update blocked the
    // window's thread while waiting, the count would stand still.
    EXPECT_TRUE(Eventually([&ticks, ticksWhenAsked] { return ticks >= ticksWhenAsked + 20; }))
        << "the window's timers run while the server keeps the update waiting";
    QProgressDialog* progress = UpdateProgress();
    ASSERT_NE(progress, nullptr);
    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));

    QTest::mouseClick(cancel, Qt::LeftButton);

    // The progress window has to vanish within the click itself, even if the cancelled download
    // needs longer to end.
    EXPECT_EQ(UpdateProgress(), nullptr);
    // The second update has to end quickly, so the stalled path now answers 404: for the silent
    // server that is the description, for the trickling one the package.
    server_.SetResponse(GetParam().path, test::ScriptedHttpResponse::Status(404, "Not Found"));
    // Once the cancelled update has ended, the command starts a new one.
    ASSERT_TRUE(Eventually([&window, this] {
        // The condition triggers the command on each round, since a trigger while the cancelled
        // update is still ending starts nothing. The first update made one request for the
        // description, so a count of two means that the new one has begun.
        UpdateCommand(window)->trigger();
        return RequestsFor(kDescriptionPath) == 2;
    }));
    EXPECT_TRUE(Eventually([] { return UpdateProgress() == nullptr; }));
    // Neither the cancelled update nor the failed one may leave an unpacked folder or a downloaded
    // archive behind.
    EXPECT_FALSE(fs::exists(WeatherPackageFolder()));
    EXPECT_FALSE(fs::exists(g_WeatherZipFile));
}

// The two servers stall at different stages: one never answers the description, so no version is
// known yet; the other is in the middle of sending a package of 100000 bytes.
INSTANTIATE_TEST_SUITE_P(
    Servers, MainWindowSlowUpdateTest,
    ::testing::Values(SlowServerCase{"silent", kDescriptionPath, test::ScriptedHttpResponse::NeverAnswer()},
                      SlowServerCase{"trickling", kPackagePath,
                                     test::ScriptedHttpResponse::Trickle(std::string(100000, 'z'), 500ms)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest
