// A fresh unencrypted reminder database in a scratch folder, opened, with a mock observer attached.
#pragma once

#include "store/TestSchema.h"
#include "store/reminders/RemindDB.h"
#include "support/TestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest::test {

class MockRemindDBObserver : public IRemindDBObserver {
public:
    // Each row of a batch is checked on its own; `batches` counts the store's notifications.
    void RemindersSaved(const std::vector<TScheduleInfo>& infos) override
    {
        ++batches;
        for (const TScheduleInfo& info : infos)
            ReminderSaved(info);
    }
    MOCK_METHOD(void, ReminderSaved, (const TScheduleInfo& info));
    int batches = 0;
    MOCK_METHOD(void, RemindersDeleted, (const std::vector<int32_t>& ids), (override));
    MOCK_METHOD(void, RecycleBinChanged, (bool holdsReminders), (override));
    MOCK_METHOD(void, GroupsChanged, (), (override));
};

// The message of the store error the call raises, or "no error".
template <typename Call> std::string StoreErrorOf(Call call)
{
    try {
        call();
    } catch (const ERemindDBError& error) {
        return error.what();
    }
    return "no error";
}

class StoreFixture : public ::testing::Test {
protected:
    StoreFixture()
    {
        db.CreateNew(dir.path());
        db.Open(dir.path());
        db.AddObserver(observer);
    }
    ~StoreFixture() override { db.RemoveObserver(observer); }

    // A reminder in group 3 with the caption, stored as a new row.
    TScheduleInfo AddReminder(const std::string& caption, uint32_t parent = 3)
    {
        TScheduleInfo info;
        info.Caption = caption;
        info.Parent = parent;
        db.Reminders().SaveReminder(true, info);
        return info;
    }

    ScratchDir dir;
    TRemindDB db{CountingSchemaLoader()};
    ::testing::NiceMock<MockRemindDBObserver> observer;
};

} // namespace almanest::test
