// A soak of the reminder path: a thousand mixed reminders of one user, run by the real main loop on the real
// encrypted store through forty simulated days with jittered ticks, skipped seconds, a clock set back, two
// restarts and a log-off at midnight in which another user's reminders with the same IDs fire. Every
// alert the recurrence engine's own stepping predicts must fire exactly once, for its own user.
#include "ui/main/ReminderLoopFixture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <utility>

namespace almanest::test {
namespace {

constexpr double kSecond = 1.0 / 86400;
const TDateTime kStart = EncodeDateTime(2026, 3, 1, 8, 0, 0, 0);
const TDateTime kEnd = kStart + 40;
const std::string kUser = "甲";
const std::string kOtherUser = "乙";

// An alert of a reminder: its ID and the moment in milliseconds. An advance warning alerts more than once
// for one occurrence (at the start of the window, each day in it, and at the occurrence itself), so alerts
// are counted, not occurrences.
using Alert = std::pair<int32_t, long long>;

long long Msecs(TDateTime value)
{
    return DateTimeToMSecs(value);
}

// The thousand reminders: every recurrence kind, solar and lunar, advance windows, end rules, confirmation.
class ReminderMix {
public:
    explicit ReminderMix(unsigned seed) : random_(seed) {}

    TScheduleInfo Next(int number)
    {
        const TScheduleRecurringKind kind = KindOf(number);
        TScheduleInfo info =
            Reminder(kUser + "-" + std::to_string(number), StartFor(kind), kind, CountFor(kind));
        info.isUseTime = kind == srkMinute || kind == srkHourly || Pick(0, 9) != 0;
        if (!info.isUseTime)
            info.StartTime = DateOf(info.StartTime);
        info.isLunar = (kind == srkMonthly || kind == srkYearly) && Pick(0, 1) == 1;
        if (kind == srkWeekly)
            info.RecurringConfig = WeekdayMask();
        if (kind >= srkDaily && info.isUseTime && Pick(0, 4) == 0) {
            info.isAdvance = true;
            static constexpr std::pair<TScheduleRecurringKind, int> kWarnings[] = {
                {srkMinute, 45}, {srkHourly, 5}, {srkDaily, 3}};
            const auto& [warningKind, mostUnits] = kWarnings[Pick(0, 2)];
            info.AdvanceKind = warningKind;
            info.AdvanceCount = Pick(1, mostUnits);
        }
        switch (Pick(0, 9)) {
        case 0:
            info.EndKind = sekTriggerCount;
            info.EndCount = static_cast<uint32_t>(Pick(1, 10));
            break;
        case 1:
            info.EndKind = sekDate;
            info.EndTime = kStart + Pick(1, 39);
            break;
        default:
            break;
        }
        info.isOverdueRemind = Pick(0, 9) == 0;
        return info;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    static TScheduleRecurringKind KindOf(int number)
    {
        static constexpr std::pair<int, TScheduleRecurringKind> kShares[] = {
            {60, srkNone},    {20, srkMinute},   {50, srkHourly}, {420, srkDaily},
            {200, srkWeekly}, {160, srkMonthly}, {90, srkYearly}};
        int upTo = 0;
        for (const auto& [share, kind] : kShares) {
            upTo += share;
            if (number < upTo)
                return kind;
        }
        return srkDaily;
    }

    int32_t CountFor(TScheduleRecurringKind kind)
    {
        switch (kind) {
        case srkMinute:
            return Pick(30, 180);
        case srkHourly:
            return Pick(1, 6);
        case srkDaily:
            return Pick(1, 3);
        default:
            return 1;
        }
    }

    TDateTime StartFor(TScheduleRecurringKind kind)
    {
        const TDateTime timeOfDay =
            EncodeTime(static_cast<uint16_t>(Pick(0, 23)), static_cast<uint16_t>(Pick(0, 59)),
                       static_cast<uint16_t>(Pick(0, 1) * Pick(0, 59)), 0);
        // Once and yearly reminders fall inside the forty days; midnight gets its share.
        const int day = kind == srkNone || kind == srkYearly ? Pick(0, 39) : Pick(-30, 5);
        return DateOf(kStart) + day + (Pick(0, 19) == 0 ? 0 : timeOfDay);
    }

    std::string WeekdayMask()
    {
        std::string mask = kDefaultRecurringConfig;
        for (int weekday = 0; weekday < 7; ++weekday)
            mask[static_cast<std::size_t>(weekday)] = Pick(0, 1) == 1 ? '1' : '0';
        mask[static_cast<std::size_t>(Pick(0, 6))] = '1';
        return mask;
    }

    std::mt19937 random_;
};

struct Predicted {
    Alert alert;
    long long alertSecond;
};

// The alerts of one reminder up to the end, by the engine's own stepping as the main loop moves a fired
// reminder on.
std::vector<Predicted> PredictedAlerts(TScheduleInfo info)
{
    std::vector<Predicted> predicted;
    while (info.NextAdvanceTrigger > 0 && info.NextAdvanceTrigger < kEnd) {
        const TDateTime alert = info.NextAdvanceTrigger;
        predicted.push_back({{info.ID, Msecs(alert)}, Msecs(alert) / 1000});
        MarkTriggered(info, alert);
        MoveOnAfterAlert(info, alert);
    }
    return predicted;
}

struct Counts {
    std::size_t expected = 0;
    std::size_t fired = 0;
    std::size_t missing = 0;
    std::size_t unexpected = 0;
    std::size_t duplicates = 0;
    std::size_t wrongUser = 0;
};

class ReminderLoopSoakTest : public ::testing::Test, public ReminderLoop {
protected:
    // The mix stored for the user from the start. An advance window that would begin before the start is
    // dropped, so that every alert lies ahead of the loop.
    void StoreMix()
    {
        ReminderMix mix(1217);
        for (int number = 0; number < 1000; ++number) {
            TScheduleInfo info = mix.Next(number);
            TScheduleInfo probe = info;
            UpdateNextTrigger(probe, kStart);
            if (probe.NextAdvanceTrigger > 0 && probe.NextAdvanceTrigger < kStart)
                info.isAdvance = false;
            for (const Predicted& predicted : PredictedAlerts(Add(info))) {
                expected_.insert(predicted.alert);
                busySeconds_.insert(predicted.alertSecond);
            }
        }
        for (TDateTime day = DateOf(kStart) + 1; day < kEnd; day += 1)
            busySeconds_.insert(Msecs(day) / 1000);
    }

    // Ticks once in each second from `from` to `to` at a random millisecond; now and then a second is
    // skipped unless it must be ticked.
    void TickSeconds(long long from, long long to, bool mayskip = true)
    {
        for (long long second = from; second <= to; ++second) {
            if (!mayskip || Dice(0, 199) != 0)
                TickAtSecond(second);
        }
    }
    void TickAtSecond(long long second) { Tick(MSecsToDateTime(second * 1000 + Dice(0, 999))); }
    int Dice(int low, int high) { return std::uniform_int_distribution<int>(low, high)(dice_); }

    // The user logs off right after midnight's last second; the other user logs on, whose midnight fires,
    // logs off, and the user is back within the same second.
    void LogOffAtMidnight(long long midnight)
    {
        TickSeconds(midnight - 1, midnight - 1, false);
        LogOff();
        LogOn(kOtherUser, MSecsToDateTime(midnight * 1000 + 100));
        Tick(MSecsToDateTime(midnight * 1000 + 400));
        LogOff();
        LogOn(kUser, MSecsToDateTime(midnight * 1000 + 700));
    }

    void Restart(long long second)
    {
        LogOff();
        LogOn(kUser, MSecsToDateTime(second * 1000));
    }

    Counts Tally() const
    {
        Counts counts;
        counts.expected = expected_.size();
        std::map<Alert, int> fired;
        for (const Firing& firing : runner.firings) {
            if (firing.caption.rfind(firing.user + "-", 0) != 0) {
                ++counts.wrongUser;
            } else if (firing.user == kUser) {
                ++counts.fired;
                ++fired[{firing.id, Msecs(firing.alert)}];
            }
        }
        for (const auto& [alert, times] : fired) {
            counts.duplicates += static_cast<std::size_t>(times - 1);
            counts.unexpected += expected_.contains(alert) ? 0 : 1;
        }
        for (const Alert& alert : expected_)
            counts.missing += fired.contains(alert) ? 0 : 1;
        return counts;
    }

    std::set<Alert> expected_;
    std::set<long long> busySeconds_;
    std::mt19937 dice_{20261217};
};

TEST_F(ReminderLoopSoakTest, EveryPredictedAlertFiresOnceForItsOwnUser)
{
    durableWrites = false;
    // The other user: twenty daily reminders at midnight with the IDs 1 to 20, as the user's first twenty.
    CreateUser(kOtherUser);
    LogOn(kOtherUser, kStart - 1);
    for (int number = 0; number < 20; ++number)
        Add(Reminder(kOtherUser + "-" + std::to_string(number), DateOf(kStart) - 1, srkDaily));
    LogOff();
    CreateUser(kUser);
    LogOn(kUser, kStart);
    StoreMix();

    const long long first = Msecs(kStart) / 1000;
    const long long last = Msecs(kEnd) / 1000 - 1;
    std::map<long long, std::function<void(long long)>> incidents = {
        {first + 9 * 86400 + 13 * 3600 + 7, [this](long long second) { Restart(second); }},
        {first + 27 * 86400 + 2 * 3600 + 41, [this](long long second) { Restart(second); }},
        {first + 15 * 86400 + 5 * 3600,
         [this](long long second) {
             Tick(MSecsToDateTime((second - 30) * 1000 + 300)); // the clock is set back half a minute
             TickSeconds(second - 29, second - 1);
         }},
    };
    const long long midnight = Msecs(DateOf(kStart) + 21) / 1000;
    bool loggedOffAtMidnight = false;

    long long second = first + 1;
    while (second <= last) {
        if (!incidents.empty() && second >= incidents.begin()->first) {
            incidents.begin()->second(second);
            incidents.erase(incidents.begin());
        }
        if (!loggedOffAtMidnight && second == midnight) {
            LogOffAtMidnight(midnight);
            loggedOffAtMidnight = true;
        }
        const auto busy = busySeconds_.lower_bound(second);
        const long long nextBusy = busy == busySeconds_.end() ? last : *busy;
        if (nextBusy - second > 40) {
            // A quiet stretch: a tick now and then, always within the loop's look-back.
            TickAtSecond(second);
            second += Dice(20, 40);
            continue;
        }
        const long long until = !loggedOffAtMidnight && nextBusy == midnight ? midnight - 1 : nextBusy + 1;
        TickSeconds(second, until);
        second = until + 1;
    }

    const Counts counts = Tally();
    std::printf("soak: %zu alerts expected, %zu fired, %zu missing, %zu unexpected, %zu duplicates, "
                "%zu for the wrong user; %zu firings of the other user\n",
                counts.expected, counts.fired, counts.missing, counts.unexpected, counts.duplicates,
                counts.wrongUser, runner.firings.size() - counts.fired - counts.wrongUser);
    EXPECT_GT(counts.expected, 10000u);
    EXPECT_EQ(counts.missing, 0u);
    EXPECT_EQ(counts.unexpected, 0u);
    EXPECT_EQ(counts.duplicates, 0u);
    EXPECT_EQ(counts.wrongUser, 0u);
    EXPECT_EQ(runner.firings.size() - counts.fired, 20u); // the other user's midnight
}

} // namespace
} // namespace almanest::test
