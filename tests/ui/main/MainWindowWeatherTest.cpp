// End to end on a loopback server: start-up reads the weather service's fixed page once and runs the default
// weather plug-in for the city of the settings, the cache file is written and the today page shows the three
// days with their pictures; a bad plug-in shows its balloon (a message window here, without a tray) and
// changes nothing; a weather item opens the maker's weather page in the (faked) desktop browser; the
// preferences chosen from the menu run the plug-in for the new city; without a city the maker's service is
// asked in the background and its city used when it answers.
#include "foundation/settings/IniFile.h"
#include "foundation/settings/IniKeys.h"
#include "support/EnvironmentValue.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestData.h"
#include "ui/DialogScript.h"
#include "ui/ProgramFixture.h"
#include "ui/TypeText.h"
#include "ui/preferences/PreferencesDialog.h"
#include "ui/today/TodayPage.h"
#include "weather/WeatherIconFile.h"
#include "weather/WeatherInfo.h"
#include "weather/WeatherInfoFile.h"
#include "weather/WebWeatherPrefetch.h"
#include "weather/plugins/WeatherPlugin.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <fstream>
#include <future>

namespace almanest {
namespace {

namespace fs = std::filesystem;

// Drives the whole program against HTTP servers on the local machine and checks how weather data
// travels from the web page through the plug-in into the cache file, g_WeatherInfo and the today
// page. The fixture prepares plug-ins, pictures, settings and scripted answers before a test calls
// LogIn, because start-up already acts on them; a test that needs other settings or a cache file
// must write them before LogIn too. Requests and plug-in runs finish while the event loop turns,
// so the tests poll with Eventually and then count what the server recorded. The clock is fixed on
// a Wednesday, which the expected day label depends on.
const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);

// Stands in for the desktop's browser: records the addresses handed to it.
class FakeBrowser : public QObject {
    Q_OBJECT

public:
    // Handlers are registered per scheme and for the whole process, so both web schemes are caught
    // for as long as this object lives. Qt calls the slot by its name, so "open" must stay a slot
    // of that name taking one QUrl.
    FakeBrowser()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    // Without the unregistering, the process-wide handlers would outlive the object they point to
    // and affect later tests.
    ~FakeBrowser() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened.append(url.toString()); }
};

class MainWindowWeatherTest : public test::ProgramTest {
protected:
    // The body runs after the members are built, so server_ already has its address when that
    // address goes into the settings. The shipped plug-ins and pictures are copied, which lets a
    // test overwrite a plug-in without touching the original.
    MainWindowWeatherTest()
    {
        fs::create_directories(g_AppPath + "Plugins");
        fs::copy(test::ShippedAssetPath("Plugins"), g_AppPath + "Plugins",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::create_directories(TodayWeatherIconFolder());
        fs::copy(test::ShippedAssetPath("Res/WeatherIcons/today"), TodayWeatherIconFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        IniWriteString("WeatherInfo", "WeathercomcnServer", server_.Url(""));
        IniWriteString("WeatherInfo", "NetWeatherCityName", "北京");
        IniWriteString("WeatherInfo", "NetWeatherCityCode", "101010100");
        IniWriteString("system", "UseProxySet", "0");
        server_.SetResponse(
            "/weather/101010100.shtml",
            test::ScriptedHttpResponse::Ok(
                test::ReadFileBytes(test::TestDataPath("weather/weathercomcn_city.html")), "text/html"));
        // The page names the picture d07.gif; the start-up test expects this to reach the prefetch
        // cache as RainLight.
        server_.SetResponse(kPrefetchPagePath,
                            test::ScriptedHttpResponse::Ok("<img src=\"/m/i/icon_weather/42x30/d07.gif\">\n",
                                                           "text/html; charset=utf-8"));
    }

    // Counts exact path matches only. Callers that poll for a count of 1 therefore also fail when
    // a second request for the same path arrives before they look.
    std::size_t RequestsFor(const std::string& path) const
    {
        std::size_t count = 0;
        for (const auto& request : server_.Requests())
            count += request.Path() == path ? 1 : 0;
        return count;
    }

    // Processes events until the condition holds, at most 10 s.
    static bool Eventually(const std::function<bool()>& condition)
    {
        // The condition is checked before any event is processed, so one that already holds
        // returns without a turn of the loop. It is checked once more at the end, so a change made
        // by the last turn still counts. Each turn is limited to about 20 ms of event handling.
        // The condition can run many times and should have no side effects.
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    // Takes the first message window whose title matches exactly, visible or not. An empty result
    // means either no such window or a window without text, so callers can only wait for text that
    // is not empty.
    static QString MessageWindowText(const QString& title)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* message = qobject_cast<TFrmMsnMsg*>(widget);
            if (message != nullptr && message->title() == title)
                return message->messageText();
        }
        return {};
    }

    ClockOverride clock_{kNow};
    test::LoopbackHttpServer server_;
};

TEST_F(MainWindowWeatherTest, StartUpRunsTheDefaultPluginAndTheTodayPageShowsThreeDays)
{
    TFrmAlmanest3& window = LogIn();
    TodayPage* page = window.TodayPageWidget();
    // Before the run the page shows three unknown days.
    ASSERT_TRUE(Eventually([&] {
        const QStringList days = page->Items(TodayPage::Weather);
        return !days.isEmpty() && days.front().startsWith(QStringLiteral("今天（周三）晴转多云"));
    }));
    EXPECT_TRUE(fs::exists(WeatherInfoFile()));
    // Two requests in total: the fixed page and the city page. A repeated or extra fetch of any
    // page breaks this count.
    EXPECT_EQ(server_.Requests().size(), 2u);
    EXPECT_EQ(RequestsFor(kPrefetchPagePath), 1u) << "the fixed page, read first";
    EXPECT_EQ(IniFile(PrefetchCacheFile()).ReadString("Day0", "am_wType", ""), "RainLight");
    ASSERT_EQ(page->Items(TodayPage::Weather).size(), 3);
    for (const QString& day : page->Items(TodayPage::Weather)) {
        const std::string icon =
            page->Item(TodayPage::Weather, day)->property("iconFile").toString().toStdString();
        EXPECT_TRUE(fs::exists(icon)) << day.toStdString() << ": " << icon;
    }
    EXPECT_EQ(g_WeatherInfo.Days[0].hi, 8);
    EXPECT_EQ(g_WeatherInfo.Days[2].low, -7);
    EXPECT_EQ(g_WeatherInfo.DayNums, 3);
}

TEST_F(MainWindowWeatherTest, AnExistingCacheFileMeansNoRunAtStartUp)
{
    // The temporary stream closes at the end of the statement, so the complete file is on disk
    // before LogIn looks for it.
    std::ofstream(WeatherInfoFile()) << "[system]\nDayNums=3\n";
    LogIn();
    QCoreApplication::processEvents();
    // Waits 300 ms for a first request of any kind, so neither the fixed page nor the city page
    // may be fetched.
    EXPECT_FALSE(server_.WaitForRequests(1, std::chrono::milliseconds(300)));
}

TEST_F(MainWindowWeatherTest, WithoutACityTheServiceIsAskedInTheBackgroundAndItsCityIsUsedWhenItAnswers)
{
    // Overrides the city set by the fixture.
    IniWriteString("WeatherInfo", "NetWeatherCityName", "");
    IniWriteString("WeatherInfo", "NetWeatherCityCode", "");
    // The maker's service answers only when the test lets it.
    std::promise<void> answer;
    // A shared future can be copied into the handler, which the server may store and call more
    // than once.
    const std::shared_future<void> answered = answer.get_future().share();
    test::LoopbackHttpServer service;
    service.SetHandler([answered](const test::RecordedHttpRequest&) {
        // The limit matters when an assertion ends the test early: service is destroyed before
        // answer, so nothing would release a handler still waiting. After 10 s it answers anyway.
        answered.wait_for(std::chrono::seconds(10));
        return test::ScriptedHttpResponse::Ok(
            "<tr><td>您的IP地址是：127.0.0.1</td></tr>\n<tr><td class=\"green-T\">北京</td></tr>",
            "text/html; charset=utf-8");
    });
    IniWriteString("Network", "WebServiceUrl", service.Url("/svc"));

    TFrmAlmanest3& window = LogIn();
    ASSERT_TRUE(service.WaitForRequests(1, std::chrono::seconds(10)));
    bool looped = false;
    // A zero timer fires only from the event loop, so the flag proves that LogIn returned to a
    // running loop while the request was still held back.
    QTimer::singleShot(0, &window, [&looped] { looped = true; });
    ASSERT_TRUE(Eventually([&] { return looped; })) << "the event loop runs while the service is silent";
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(g_WeatherInfo.City.CityName, "");
    EXPECT_EQ(RequestsFor("/weather/101010100.shtml"), 0u) << "no weather run without a city";

    answer.set_value();
    ASSERT_TRUE(Eventually([] { return g_WeatherInfo.City.CityName == "北京"; }));
    // The answer holds only the city's name and the settings hold no code, so the program must
    // have looked the code up itself.
    EXPECT_EQ(g_WeatherInfo.City.CityCode, "101010100");
    EXPECT_TRUE(Eventually([&] { return RequestsFor("/weather/101010100.shtml") == 1; }))
        << "the weather run of start-up, for the city found";
}

struct BadPluginCase {
    const char* name;
    const char* source;
    const char* title;
    // An empty text accepts any message, as every string starts with the empty one; the test still
    // waits for a message that is not empty.
    const char* text; // the start of the message
};

class MainWindowBadPluginTest : public MainWindowWeatherTest,
                                public ::testing::WithParamInterface<BadPluginCase> {};

// The cache file written before LogIn keeps start-up from running the plug-in, so the balloon
// comes from the explicit run. The file is compared byte by byte, which shows that a failed run
// leaves the old forecast in place.
TEST_P(MainWindowBadPluginTest, ShowsItsBalloonAndChangesNothing)
{
    std::ofstream(WeatherPluginFolder() + "Weathercomcn.dsf", std::ios::binary) << GetParam().source;
    std::ofstream(WeatherInfoFile()) << "[system]\nDayNums=3\n[Day0]\nhi=1\n";
    const std::string cache = test::ReadFileBytes(WeatherInfoFile());
    TFrmAlmanest3& window = LogIn();
    window.RunWeatherScript("北京", "101010100");
    const QString title = QString::fromUtf8(GetParam().title);
    ASSERT_TRUE(Eventually([&] { return !MessageWindowText(title).isEmpty(); }));
    EXPECT_TRUE(MessageWindowText(title).startsWith(QString::fromUtf8(GetParam().text)))
        << MessageWindowText(title).toStdString();
    EXPECT_EQ(test::ReadFileBytes(WeatherInfoFile()), cache);
}

// The four cases fail at different stages: compiling, a False result, an exception inside Get, and
// a script without Get. The last argument turns the name into the test's suffix, for example
// get_false, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Plugins, MainWindowBadPluginTest,
    ::testing::Values(
        BadPluginCase{"compile_error",
                      "{}\nfunction Get(P: string): Boolean;\nbegin\n  Result := Unknown;\nend;",
                      "Complie Error!", ""},
        BadPluginCase{"get_false", "{}\nfunction Get(P: string): Boolean; begin Result := False; end;",
                      "警告", "读取天气预报失败"},
        BadPluginCase{"exception",
                      "{}\nfunction Get(P: string): Boolean; begin raise Exception.Create('bad page'); end;",
                      "Weather Script Except", "bad page"},
        BadPluginCase{"no_get", "{}\nbegin end.", "Weather Script Except", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowWeatherTest, ACityCodeThatWouldChangeTheOptionsStartsNothing)
{
    std::ofstream(WeatherInfoFile()) << "[system]\nDayNums=3\n";
    TFrmAlmanest3& window = LogIn();
    window.RunWeatherScript("北京", "");
    // The semicolon would end the code and add a second name=value pair, naming another cache
    // file. With a cache file present start-up sends nothing, so any request here would come from
    // these two calls.
    window.RunWeatherScript("北京", "1;WeatherInfoFile=/tmp/x");
    EXPECT_FALSE(server_.WaitForRequests(1, std::chrono::milliseconds(300)));
}

TEST_F(MainWindowWeatherTest, AWeatherItemOpensTheMakersWeatherPageInTheBrowser)
{
    std::ofstream(WeatherInfoFile()) << "[system]\nDayNums=3\n";
    IniWriteString("Network", "WebServiceUrl", "http://almanest.example/svc");
    FakeBrowser browser;
    TFrmAlmanest3& window = LogIn();
    TodayPage* page = window.TodayPageWidget();
    page->Item(TodayPage::Weather, page->Items(TodayPage::Weather).value(0))->click();
    // What a link opens runs once its click is over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(browser.opened,
              QStringList{QStringLiteral("http://almanest.example/svc/Weather.pr.prWeather.do")});
}

TEST_F(MainWindowWeatherTest, PreferencesFromTheMenuRunThePluginForTheNewCity)
{
    server_.SetResponse(
        "/weather/101210101.shtml",
        test::ScriptedHttpResponse::Ok(
            test::ReadFileBytes(test::TestDataPath("weather/weathercomcn_city.html")), "text/html"));
    TFrmAlmanest3& window = LogIn();
    // Waiting for the start-up run first keeps the old city's run apart from the one the
    // preferences start.
    ASSERT_TRUE(Eventually([&] { return RequestsFor("/weather/101010100.shtml") == 1; }));
    // OK writes the autostart entry's state; it goes to a scratch folder, not the user's.
    test::ScratchDir config;
    test::EnvironmentValue configHome("XDG_CONFIG_HOME", config.path().string());
    test::DialogScript script;
    // The script is queued before the menu action because the dialog is handled within trigger();
    // Remaining() is already 0 when it returns.
    script.Then<TFrmPreference>([](TFrmPreference& dialog) {
        dialog.SelectPage(5);
        // Only the name is typed, after the old one is cleared; the code expected in the settings,
        // 101210101, has to come from the program's lookup.
        dialog.CityEdit()->clear();
        test::TypeText(dialog.CityEdit(), QStringLiteral("杭州"));
        dialog.accept();
    });
    window.Action(QStringLiteral("actTools_Preferences"))->trigger();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(IniReadString("WeatherInfo", "NetWeatherCityCode", ""), "101210101");
    EXPECT_EQ(g_WeatherInfo.City.CityName, "杭州");
    EXPECT_TRUE(Eventually([&] { return RequestsFor("/weather/101210101.shtml") == 1; }));
    // Checked after the second city's request has arrived, so the count covers two plug-in runs
    // that share one fetch of the fixed page.
    EXPECT_EQ(RequestsFor(kPrefetchPagePath), 1u) << "once per program run";
}

} // namespace
} // namespace almanest

#include "MainWindowWeatherTest.moc"
