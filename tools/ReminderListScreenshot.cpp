// Renders the reminder list page over a scratch encrypted store with a few Chinese reminders in groups.
#include "ReminderListScreenshot.h"

#include "foundation/DateTime.h"
#include "foundation/lkSchedule.h"
#include "store/RemindType.h"
#include "store/SchemaFile.h"
#include "store/unt_RemindDB.h"
#include "ui/ImageList.h"
#include "ui/ReminderListColumns.h"
#include "ui/ReminderListModel.h"
#include "ui/ReminderListPage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <cstdio>

namespace {

using namespace almanest;

// Fills the record before UpdateNextTrigger works on it, so start time, recurrence and the enabled
// flag must be set above that call, and the save comes last to store its result.
void AddReminder(TRemindDB& db, const char* caption, int32_t group, TDateTime at, bool withTime,
                 TScheduleRecurringKind recurring = srkNone)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Caption = caption;
    info.Parent = static_cast<uint32_t>(group);
    info.StartTime = at;
    info.isUseTime = withTime;
    info.RecurringKind = recurring;
    info.Enabled = true;
    UpdateNextTrigger(info, Now());
    db.Reminders().SaveReminder(true, info);
}

int32_t AddGroup(TRemindDB& db, const char* caption, int32_t parent, int level, int image)
{
    TRemindType group;
    group.Caption = caption;
    group.Parent = parent;
    group.Level = level;
    group.ImageIndex = image;
    group.SortID = 10;
    return db.Groups().AddGroup(group);
}

// Children take the id that AddGroup returned for their parent. The last two reminders go to
// groups 5 and 3, which are not created here, so a fresh store must already hold them.
void FillStore(TRemindDB& db)
{
    const int32_t work = AddGroup(db, "工作", kRootGroupId, 1, 6);
    AddGroup(db, "项目周报", work, 2, 9);
    AddReminder(db, "每周例会", work, EncodeDateTime(2026, 12, 21, 9, 30, 0, 0), true, srkWeekly);
    AddReminder(db, "提交年度总结", work, EncodeDateTime(2026, 12, 28, 17, 0, 0, 0), true);
    AddReminder(db, "客户来访", work, EncodeDateTime(2026, 12, 16, 14, 0, 0, 0), true);
    AddReminder(db, "部门聚餐", work, EncodeDate(2026, 12, 31), false);
    AddReminder(db, "妈妈生日", 5, EncodeDate(2027, 3, 8), false, srkYearly);
    AddReminder(db, "交房租", 3, EncodeDate(2027, 1, 5), false, srkMonthly);
}

} // namespace

bool SaveReminderListPageScreenshot(const QString& folder)
{
    // Declared first so that it is in place before the store is filled and is destroyed last. With
    // 10:00 on 16 December, the visit at 14:00 that day lies four hours ahead.
    const ClockOverride clock(EncodeDateTime(2026, 12, 16, 10, 0, 0, 0));
    // Deletes its folder when destroyed. It stands before the database, so the database object
    // goes first and the folder after it.
    QTemporaryDir scratch;
    const std::filesystem::path appFolder = QCoreApplication::applicationDirPath().toStdString();
    TRemindDB db(SchemaFileLoader(appFolder / kSchemaFileName));
    db.SetPassword("截图");
    db.CreateNew(scratch.path().toStdString());
    db.Open(scratch.path().toStdString());
    FillStore(db);

    ImageList listImages(16, 16), groupImages(16, 16);
    LoadPngToImageList(QString::fromStdString((appFolder / "Res/TB_RLsts.png").string()), listImages,
                       Qt::white);
    LoadPngToImageList(QString::fromStdString((appFolder / "Res/TB_Types.png").string()), groupImages,
                       Qt::white);
    ReminderListPage page(db, listImages, groupImages);
    page.setWindowTitle(QStringLiteral("提醒列表"));
    page.resize(860, 420);
    page.SetListTitles(ParseListTitles("Caption=130,Trigger=150,Actions=110,isLunar=50"));
    page.BuildListColumns();
    page.LoadTree();
    // The group's id stayed inside FillStore, so it is looked up again by caption, once the tree
    // is loaded.
    page.SelectGroup(db.Groups().GroupIdByCaption("工作"));
    page.listModel()->ClickColumn(1);
    // AddReminder returns no id either, so the reminder to select is read back by its caption.
    TScheduleInfo visitor;
    db.Reminders().ReadReminderByCaption("客户来访", visitor);
    page.SelectReminders({visitor.ID});
    page.move(40, 40);
    page.show();

    // show() alone does not paint the window; that happens as events are handled. The loop handles
    // them for 300 ms, then the timer ends it and the picture can be taken.
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    const QString path = folder + QStringLiteral("/reminder-list-page.png");
    const QPixmap picture = page.screen()->grabWindow(page.winId());
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}
