// The log of fired alerts: the last state of each reminder reads back exactly, withdrawn entries and a line
// cut short by the end of the process are left out, and clearing removes the file.
#include "store/reminders/FiredAlertLog.h"

#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

TFiredState State(int32_t id, uint32_t count, TDateTime alert)
{
    return {id, count, alert - 1, alert - 0.5, alert + 1.0 / 3, alert, 100, true};
}

bool operator==(const TFiredState& a, const TFiredState& b)
{
    return a.ID == b.ID && a.TriggerCount == b.TriggerCount && a.LastTriggeredBase == b.LastTriggeredBase &&
           a.LastTriggered == b.LastTriggered && a.NextTrigger == b.NextTrigger &&
           a.NextAdvanceTrigger == b.NextAdvanceTrigger && a.Finished == b.Finished &&
           a.isSnooze == b.isSnooze;
}

TEST(FiredAlertLogTest, TheLastWholeStateOfEachReminderReadsBackExactly)
{
    test::ScratchDir dir;
    const std::filesystem::path database = dir / "RemindDB.db";
    const std::filesystem::path file = dir / "RemindDB.db-fired";
    {
        TFiredAlertLog log;
        log.Attach(database);
        EXPECT_TRUE(log.IsClear());
        ASSERT_TRUE(log.Append(State(5, 1, 46000.123456789012)));
        ASSERT_TRUE(log.Append(State(5, 2, 46001.987654321098)));
        ASSERT_TRUE(log.Append(State(7, 1, 46000.5)));
        ASSERT_TRUE(log.Append(State(9, 3, 46002.25)));
        log.Withdraw(7);
    }
    // A kill in the middle of a write.
    std::ofstream(file, std::ios::app) << "11 1 46000";

    TFiredAlertLog log;
    log.Attach(database);
    const std::map<int32_t, TFiredState> states = log.Read();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states.at(5) == State(5, 2, 46001.987654321098));
    EXPECT_TRUE(states.at(9) == State(9, 3, 46002.25));
    EXPECT_FALSE(log.IsClear());

    log.Clear();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(log.Read().empty());
}

} // namespace
} // namespace almanest
