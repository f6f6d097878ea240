// The gesture monkey's run on the assembled program: the user "甲" with a few hundred mixed reminders, diary
// pages and holidays logs on to the real main window over the real encrypted store, and the monkey gives it
// random input for the time asked. The clock runs faster than the wall clock from a fixed morning, so that
// pop-ups keep firing and closing on their own; message boxes are the real ones. Power, processes, the tray
// and file dialogs (cancelled) are faked, the weather page points at a closed loopback port.
// Usage: gesture_monkey [--seconds=60] [--seed=N|random] [--pages=today,calendar,list,diary] [--interval=MS]
#include "foundation/threads/MessagePump.h"
#include "monkey/FailureWatch.h"
#include "monkey/GestureMonkey.h"
#include "monkey/MonkeyUserData.h"
#include "store/holidays/Holidays.h"
#include "ui/ProgramFixture.h"
#include "ui/services/QtMessageBoxService.h"
#include "ui/services/ScriptedFileDialogService.h"
#include "ui/widgets/FontSetup.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>

namespace almanest::monkey {
namespace {

MonkeyOptions g_options;

// One second of the run is this many seconds of the program's clock.
constexpr double kClockSpeed = 20;
const TDateTime kStart = EncodeDateTime(2026, 12, 16, 8, 58, 0, 0);
constexpr std::chrono::seconds kPatience(5);

class GestureMonkeyRun : public test::ProgramTest {
protected:
    GestureMonkeyRun()
        : clock_([this] {
              return kStart + kClockSpeed * static_cast<double>(sinceStart_.elapsed()) / 86400000.0;
          })
    {
        sinceStart_.start();
    }

    // The user's data as it stands before the run: the reminders are stored through a first session, so that
    // the run's session starts on them as on any day.
    void PrepareUser()
    {
        IniWriteString("WeatherInfo", "WeathercomcnServer", "http://127.0.0.1:9");
        AddAccount("甲", "", true);
        const std::filesystem::path user = std::filesystem::path(g_DefaultDataPath) / "甲";
        WriteDiaryPages(user, kStart);
        WriteHolidays(user, test::ShippedAssetPath(kHolidaysFileName), kStart);
        StartProgram();
        std::mt19937_64 random(g_options.seed);
        for (const TScheduleInfo& info : MixedReminders(Now(), random))
            StoreReminder(info);
        RestartProgram();
    }

    void RestartProgram()
    {
        DeleteLeftWindows();
        program_.reset();
        StartProgram();
    }

    // The windows an ended program leaves (pop-ups that wait for their confirmation, a number clock) go
    // before it: they work with its services. The running program never reaches this: it ends with the
    // process.
    void DeleteLeftWindows()
    {
        std::vector<QPointer<QWidget>> left;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != &program_->MainWindow() && widget->parent() == nullptr &&
                widget->testAttribute(Qt::WA_DeleteOnClose))
                left.emplace_back(widget);
        }
        for (const QPointer<QWidget>& widget : left)
            delete widget.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A program that ended (the login cancelled, "退出程序") is started again, as its user would. The start
    // runs from the event loop, not inside the gesture: a login dialog it shows runs a loop of its own, in
    // which the next gestures must still come. A login the gestures cancel ends the program once more.
    void StartAgainIfEnded(FailureWatch& watch, GestureLog& log)
    {
        if (quits_ == quitsSeen_)
            return;
        quitsSeen_ = quits_;
        log.Add("the program ended; it starts again");
        watch.Beat();
        QTimer::singleShot(0, &restarts_, [this, &watch] {
            DeleteLeftWindows();
            program_.reset();
            program_ = NewProgram();
            if (!program_->Login())
                ++quits_;
            watch.Beat();
        });
    }

    QElapsedTimer sinceStart_;
    ClockOverride clock_;
    QtMessageBoxService shownMessages_;
    MessageBoxServiceOverride messagesShown_{shownMessages_};
    ScriptedFileDialogService cancelledFileDialogs_;
    FileDialogServiceOverride fileDialogsCancelled_{cancelledFileDialogs_};
    int quitsSeen_ = 0;
    QObject restarts_; // the context of a pending start: it goes with the run
};

TEST_F(GestureMonkeyRun, RandomGesturesNeitherCrashNorHang)
{
    PrepareUser();
    GestureLog log(g_options.seed, 50);
    FailureWatch watch(log, kPatience);
    GestureMonkey monkey(
        g_options, log, [this] { return program_ != nullptr ? &program_->MainWindow() : nullptr; },
        [this, &watch, &log] { StartAgainIfEnded(watch, log); });
    monkey.Run();
    std::cout << "gesture monkey: " << log.Count() << " gestures in " << g_options.seconds << " s, seed "
              << g_options.seed << std::endl;
}

std::vector<TMainPage> ParsePages(std::string_view list)
{
    static const std::map<std::string_view, TMainPage> kPages = {
        {"today", mpToday}, {"calendar", mpCalendar}, {"list", mpRemindList}, {"diary", mpDiary}};
    std::vector<TMainPage> pages;
    while (!list.empty()) {
        const std::size_t comma = std::min(list.find(','), list.size());
        const auto found = kPages.find(list.substr(0, comma));
        if (found == kPages.end())
            throw std::invalid_argument("unknown page: " + std::string(list.substr(0, comma)));
        pages.push_back(found->second);
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return pages;
}

// Reads the monkey's own options; the rest is left to GoogleTest and Qt.
void ParseOptions(int argc, char** argv)
{
    g_options.seed = std::random_device()();
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        const auto value = [&argument](std::string_view name) -> std::optional<std::string> {
            if (argument.rfind(name, 0) != 0)
                return std::nullopt;
            return std::string(argument.substr(name.size()));
        };
        if (const auto seconds = value("--seconds="))
            g_options.seconds = std::stoi(*seconds);
        else if (const auto seed = value("--seed="); seed && *seed != "random")
            g_options.seed = std::stoull(*seed);
        else if (const auto pages = value("--pages="))
            g_options.pages = ParsePages(*pages);
        else if (const auto interval = value("--interval="))
            g_options.gestureIntervalMs = std::stoi(*interval);
    }
}

} // namespace
} // namespace almanest::monkey

int main(int argc, char** argv)
{
    almanest::monkey::ParseOptions(argc, argv);
    std::cout << "gesture monkey: seed " << almanest::monkey::g_options.seed << ", "
              << almanest::monkey::g_options.seconds << " s" << std::endl;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    almanest::SetUpProgramFonts();
    // As in the program: code that waits on this thread keeps the windows answering.
    const almanest::ScopedMessagePump messagePump([] { QCoreApplication::processEvents(); });
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
