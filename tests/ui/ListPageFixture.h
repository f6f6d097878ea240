// A list page on a real encrypted reminder store in a scratch folder, with the clock fixed on Wednesday
// 2026-12-16 10:00, message boxes answered by the test and the pictures of the program's Res folder.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "store/reminders/RemindDB.h"
#include "store/reminders/SchemaFile.h"
#include "support/TestData.h"
#include "ui/reminderlist/ReminderListModel.h"
#include "ui/reminderlist/ReminderListPage.h"
#include "ui/services/MessageBoxService.h"
#include "ui/services/ScriptedMessageBoxService.h"
#include "ui/widgets/ImageList.h"

#include <QColor>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace almanest::test {

inline std::filesystem::path SourceAssets()
{
    return test::ShippedAssetPath("");
}

inline void LoadStrip(ImageList& list, const char* name)
{
    LoadPngToImageList(QString::fromStdString((SourceAssets() / "Res" / name).string()), list, Qt::white);
}

// The IDs of today's list in order.
inline std::vector<int32_t> TodayIds(TRemindDB& db)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < db.TodayList().Count(); ++i) {
        ids.push_back(db.TodayList().Get(i)->ID);
    }
    return ids;
}

class EncryptedStore {
public:
    EncryptedStore()
    {
        db.SetPassword("口令 secret");
        db.CreateNew(dir.path());
        db.Open(dir.path());
    }

    // A one-time reminder at the moment, enabled, in the group; stored and brought into today's list.
    TScheduleInfo Add(const std::string& caption, int32_t group, TDateTime at, bool withTime = true)
    {
        TScheduleInfo info;
        InitScheduleInfo(info);
        info.Caption = caption;
        info.Parent = static_cast<uint32_t>(group);
        info.StartTime = at;
        info.isUseTime = withTime;
        info.Enabled = true;
        UpdateNextTrigger(info, Now());
        db.Reminders().SaveReminder(true, info);
        db.Today().RefreshTodaySpecial(info, 0);
        return info;
    }

    // A group below the parent, with an optional password.
    int32_t AddGroup(const std::string& caption, int32_t parent, const std::string& password = {})
    {
        TRemindType group;
        group.Caption = caption;
        group.Parent = parent;
        TRemindType parentRow;
        db.Groups().ReadGroup(parent, parentRow);
        group.Level = parentRow.Level + 1;
        group.ImageIndex = 1;
        group.Password = password;
        group.SortID = 99;
        return db.Groups().AddGroup(group);
    }

    ScratchDir dir;
    ClockOverride clock{EncodeDateTime(2026, 12, 16, 10, 0, 0, 0)};
    TRemindDB db{SchemaFileLoader(SourceAssets() / kSchemaFileName)};
};

class ListPageFixture : public ::testing::Test, public EncryptedStore {
protected:
    ListPageFixture()
    {
        LoadStrip(listImages, "TB_RLsts.png");
        LoadStrip(groupImages, "TB_Types.png");
        page = std::make_unique<ReminderListPage>(db, listImages, groupImages);
        page->SetPasswordAsker([this](const QString& expected, const QString&, const QString&) {
            ++passwordQuestions;
            return givenPassword == expected;
        });
        // A shown page follows the store's changes row by row; a hidden one catches up when it shows.
        page->show();
    }

    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        const ReminderListRows& rows = page->listModel()->Rows();
        for (int i = 0; i < rows.Count(); ++i) {
            captions.push_back(rows.Row(i).Cells.front());
        }
        return captions;
    }

    ImageList listImages{16, 16};
    ImageList groupImages{16, 16};
    ScriptedMessageBoxService boxes;
    MessageBoxServiceOverride boxOverride{boxes};
    QString givenPassword;
    int passwordQuestions = 0;
    std::unique_ptr<ReminderListPage> page;
};

} // namespace almanest::test
