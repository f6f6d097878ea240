// Tests of the holiday editor, the holiday manager and the group choice for holiday reminders.
#include "foundation/calendar/CalendarDayLine.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/TextEncoding.h"
#include "store/holidays/Holidays.h"
#include "support/HostileTexts.h"
#include "support/TestData.h"
#include "ui/holidays/HolidayEditor.h"
#include "ui/holidays/HolidayGroupDialog.h"
#include "ui/holidays/HolidayManagerDialog.h"
#include "ui/services/ScriptedMessageBoxService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace almanest {
namespace {

// Fills the process-wide holiday lists for one test and empties them afterwards.
class HolidayListsFixture : public testing::Test {
protected:
    // The four lines cover a fixed date, a weekday rule with a start year, a lunar date that is
    // switched off and a weekday rule without a day. Tests rely on their positions, for example
    // 中秋节 at index 2. BuildHolidayStates has to come after the additions, since it derives the
    // name=0 or name=1 entries from them.
    HolidayListsFixture()
    {
        for (const char* line : {"5.1=Caption=劳动节,Icon=3", "5=Week=2,Day=7,Caption=母亲节,StartYear=1914",
                                 "8.15=Caption=中秋节,isLunar=1,Enabled=0", "6=Week=1,Caption=apple"}) {
            g_Holidays.Add(line);
        }
        BuildHolidayStates();
    }
    ~HolidayListsFixture() override
    {
        g_Holidays.Clear();
        g_HolidayStates.Clear();
    }

    ScriptedMessageBoxService boxes;
    MessageBoxServiceOverride boxOverride{boxes};
};

using HolidayEditorTest = HolidayListsFixture;

TEST_F(HolidayEditorTest, WeekdayRuleOpensAsItsKind)
{
    TFrmNewHoliday editor;
    editor.LoadFromLine("5=Week=2,Day=7,Caption=母亲节,StartYear=1914");
    EXPECT_EQ(editor.KindCombo()->currentText(), "几月的第几个星期几");
    EXPECT_EQ(editor.MonthCombo()->currentText(), "五月");
    EXPECT_EQ(editor.WeekCombo()->currentText(), "第二个");
    EXPECT_EQ(editor.WeekDayCombo()->currentText(), "星期天");
    EXPECT_TRUE(editor.YearButton()->isChecked());
    EXPECT_EQ(editor.YearSpin()->value(), 1914);
    // Loading a line and writing it again must give the same text, or confirming an unchanged
    // holiday would alter it.
    EXPECT_EQ(editor.HolidayLine(), "5=Week=2,Day=7,Caption=母亲节,StartYear=1914");
}

TEST_F(HolidayEditorTest, NewHolidayDefaultsAndTheLineItWrites)
{
    TFrmNewHoliday editor;
    EXPECT_EQ(editor.windowTitle(), "新建节日");
    EXPECT_TRUE(editor.NoYearButton()->isChecked());
    // The spin box holds a year even while no start year is chosen. The button decides whether it
    // is written, so the lines below have no StartYear.
    EXPECT_EQ(editor.YearSpin()->value(), 1978);
    EXPECT_TRUE(editor.EnabledBox()->isChecked());
    editor.CaptionEdit()->setText("中秋节2");
    // The combo counts from 0, so index 7 is month 8 and the line begins with 8.15.
    editor.MonthCombo()->setCurrentIndex(7);
    editor.DaySpin()->setValue(15);
    editor.LunarBox()->setChecked(true);
    editor.EnabledBox()->setChecked(false);
    EXPECT_EQ(editor.HolidayLine(), "8.15=Caption=中秋节2,isLunar=1,Enabled=0");
    // Switching to the weekday rule drops day 15 from the line. Week index 4 is written as Week=5,
    // and the untouched weekday adds no Day item.
    editor.KindCombo()->setCurrentIndex(1);
    editor.WeekCombo()->setCurrentIndex(4);
    EXPECT_EQ(editor.HolidayLine(), "8=Week=5,Caption=中秋节2,isLunar=1,Enabled=0");
}

TEST_F(HolidayEditorTest, LineWithoutEqualsIsRefused)
{
    TFrmNewHoliday editor;
    // Without an equals sign the date cannot be parted from its items, so loading throws.
    EXPECT_THROW(editor.LoadFromLine("damaged"), ElkError);
}

struct NameCase {
    const char* name;
    const char* loaded; // the line being edited; empty for a new holiday
    const char* caption;
    const char* message; // empty when OK closes the editor
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class HolidayNameTest : public HolidayListsFixture, public testing::WithParamInterface<NameCase> {};

TEST_P(HolidayNameTest, ChecksTheName)
{
    TFrmNewHoliday editor;
    // A new holiday must skip the loading, because LoadFromLine throws on a line without an equals
    // sign.
    if (*GetParam().loaded != '\0') {
        editor.LoadFromLine(GetParam().loaded);
    }
    editor.CaptionEdit()->setText(GetParam().caption);
    editor.accept();
    const bool refused = *GetParam().message != '\0';
    EXPECT_EQ(editor.result() == QDialog::Accepted, !refused);
    ASSERT_EQ(boxes.requests().size(), refused ? 1u : 0u);
    if (refused) {
        EXPECT_EQ(boxes.requests()[0].text, GetParam().message);
    }
}

// UnchangedOnEdit uses a name that is in the list, so the check has to leave out the holiday being
// edited. RenamedToAnother shows that every other holiday still counts. Two spaces are refused as
// an empty name.
INSTANTIATE_TEST_SUITE_P(Cases, HolidayNameTest,
                         testing::Values(NameCase{"Empty", "", "  ", "请输入节日名称！"},
                                         NameCase{"TakenByAnother", "", "劳动节",
                                                  "节日名称已经存在，请输入其它名称！"},
                                         NameCase{"RenamedToAnother", "5.1=Caption=劳动节", "母亲节",
                                                  "节日名称已经存在，请输入其它名称！"},
                                         NameCase{"UnchangedOnEdit", "5.1=Caption=劳动节", "劳动节", ""},
                                         NameCase{"NewName", "", "植树节", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class HolidayManagerTest : public HolidayListsFixture {
protected:
    // The callbacks capture the fixture and only record: saves counts the finished saves and added
    // keeps the lines handed over. A dialog built from this context must not outlive the test.
    HolidayManagerContext Context()
    {
        HolidayManagerContext context;
        context.userFolder = user.path();
        context.holidaysSaved = [this] { ++saves; };
        context.addToReminders = [this](const std::vector<std::string>& lines) { added = lines; };
        return context;
    }

    // Searches the first column, which is the default of findItems, and gives null when no row has
    // exactly this caption.
    QTreeWidgetItem* ItemNamed(const QString& caption) const
    {
        const QList<QTreeWidgetItem*> found = manager.List()->findItems(caption, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }

    // Rows are read from top to bottom as the list holds them, so the effect of sorting and
    // deleting can be seen.
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < manager.List()->topLevelItemCount(); ++i) {
            names << manager.List()->topLevelItem(i)->text(0);
        }
        return names;
    }

    test::ScratchDir user;
    int saves = 0;
    std::vector<std::string> added;
    // Has to stay the last member: its initializer calls Context(), which reads user. The base
    // class has filled the global lists by then, so the dialog finds four holidays.
    TFrmHolidayManage manager{Context()};
};

TEST_F(HolidayManagerTest, ListsTheHolidays)
{
    EXPECT_EQ(manager.windowTitle(), "节日管理");
    ASSERT_EQ(manager.List()->topLevelItemCount(), 4);
    const QTreeWidgetItem* mothersDay = ItemNamed("母亲节");
    EXPECT_EQ(mothersDay->text(1), "5月第二个星期天");
    EXPECT_EQ(mothersDay->text(2), "1914");
    // This holiday has no Day item, so its text ends after the week, while 母亲节 with Day=7 also
    // names the weekday.
    EXPECT_EQ(ItemNamed("apple")->text(1), "6月第一个");
    EXPECT_EQ(ItemNamed("中秋节")->text(3), "农历");
    EXPECT_EQ(ItemNamed("中秋节")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(ItemNamed("劳动节")->checkState(0), Qt::Checked);
}

TEST_F(HolidayManagerTest, OkWritesTheChecksAndSaves)
{
    // Setting a check only touches the row; accept carries it over into the lists and the file.
    ItemNamed("劳动节")->setCheckState(0, Qt::Unchecked);
    ItemNamed("中秋节")->setCheckState(0, Qt::Checked);
    manager.accept();
    EXPECT_EQ(manager.result(), QDialog::Accepted);
    EXPECT_EQ(saves, 1);
    // An absent Enabled item means switched on. Switching off therefore appends Enabled=0 after
    // the existing items, and switching on removes the item, as the line of 中秋节 shows.
    EXPECT_EQ(g_Holidays.Text(0), "5.1=Caption=劳动节,Icon=3,Enabled=0");
    EXPECT_EQ(g_Holidays.Text(2), "8.15=Caption=中秋节,isLunar=1");
    EXPECT_EQ(g_HolidayStates.Texts(),
              (std::vector<std::string>{"劳动节=0", "母亲节=1", "中秋节=1", "apple=1"}));
    // Reading the file back shows that it holds the same lines in the same order as the list in
    // memory.
    EXPECT_EQ(ReadHolidayFile(user / kHolidaysFileName), g_Holidays.Texts());
}

TEST_F(HolidayManagerTest, FailedSaveKeepsTheManagerOpen)
{
    HolidayManagerContext context = Context();
    // This folder does not exist, so the file cannot be written. The rest of the context is kept,
    // so saves would count a call of holidaysSaved; 0 shows that a failed save does not report
    // success.
    context.userFolder = user / "missing";
    TFrmHolidayManage failing(context);
    failing.accept();
    EXPECT_NE(failing.result(), QDialog::Accepted);
    EXPECT_EQ(saves, 0);
    ASSERT_EQ(boxes.requests().size(), 1u);
}

TEST_F(HolidayManagerTest, DeleteAsksFirst)
{
    ItemNamed("母亲节")->setSelected(true);
    ItemNamed("apple")->setSelected(true);
    // Refusing must leave all four holidays in place and keep the selection, because the second
    // call relies on it.
    boxes.answer(QMessageBox::No);
    manager.DeleteSelected();
    EXPECT_EQ(g_Holidays.Count(), 4u);
    boxes.answer(QMessageBox::Yes);
    manager.DeleteSelected();
    ASSERT_EQ(boxes.requests().size(), 2u);
    EXPECT_EQ(boxes.requests()[1].text, "你确认要删除这些节日？");
    // With No as the default, pressing Enter by reflex deletes nothing.
    EXPECT_EQ(boxes.requests()[1].defaultButton, QMessageBox::No);
    // The states follow the deletion at once, without accept. 中秋节 keeps its 0, and the remaining
    // two stay in their order.
    EXPECT_EQ(g_HolidayStates.Texts(), (std::vector<std::string>{"劳动节=1", "中秋节=0"}));
    EXPECT_EQ(g_Holidays.Count(), 2u);
    EXPECT_EQ(Names(), (QStringList{"劳动节", "中秋节"}));
}

TEST_F(HolidayManagerTest, FilterSortAndChecks)
{
    manager.SetFilter(HolidayFilter::Lunar);
    // A filter hides rows and does not remove them, so ItemNamed still finds them.
    EXPECT_TRUE(ItemNamed("劳动节")->isHidden());
    EXPECT_FALSE(ItemNamed("中秋节")->isHidden());
    manager.SetFilter(HolidayFilter::Solar);
    EXPECT_TRUE(ItemNamed("中秋节")->isHidden());
    manager.SetFilter(HolidayFilter::All);
    EXPECT_FALSE(ItemNamed("中秋节")->isHidden());

    // The signal is emitted by hand in place of a mouse click. The first one sorts upwards, which
    // puts the Latin name before the Chinese ones, and the second on the same column reverses the
    // order.
    emit manager.List()->header()->sectionClicked(0);
    EXPECT_EQ(Names().front(), "apple");
    emit manager.List()->header()->sectionClicked(0);
    EXPECT_EQ(Names().back(), "apple");

    manager.InvertChecks();
    EXPECT_EQ(ItemNamed("中秋节")->checkState(0), Qt::Checked);
    EXPECT_EQ(ItemNamed("劳动节")->checkState(0), Qt::Unchecked);
    manager.CheckAll();
    EXPECT_EQ(ItemNamed("劳动节")->checkState(0), Qt::Checked);
}

TEST_F(HolidayManagerTest, AddsTheSelectedLinesToTheReminders)
{
    ItemNamed("母亲节")->setSelected(true);
    manager.AddSelectedToReminders();
    // The callback gets the stored line with its start year, not the texts shown in the columns.
    EXPECT_EQ(added, std::vector<std::string>{"5=Week=2,Day=7,Caption=母亲节,StartYear=1914"});
}

TEST_F(HolidayEditorTest, NamesWithCommasAndEqualsAreKeptInTheirItem)
{
    TFrmNewHoliday editor;
    editor.CaptionEdit()->setText("国庆,中秋=双节");
    editor.MonthCombo()->setCurrentIndex(9);
    // A comma separates items and an equals sign parts a key from its value, so both are written
    // as %2C and %3D within the name. Month index 9 gives 10, and the untouched day gives 1.
    EXPECT_EQ(editor.HolidayLine(), "10.1=Caption=国庆%2C中秋%3D双节");
    editor.accept();
    EXPECT_EQ(editor.result(), QDialog::Accepted);

    // The stored line now holds the escaped name while the second editor gets the plain one. The
    // duplicate is found only if the names are compared after decoding.
    g_Holidays.Add(editor.HolidayLine());
    BuildHolidayStates();
    TFrmNewHoliday second;
    second.CaptionEdit()->setText("国庆,中秋=双节");
    second.accept();
    EXPECT_NE(second.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "节日名称已经存在，请输入其它名称！");
}

// A holiday whose name is hostile is listed under that name, and switching it off or deleting it reaches
// the file.
class HostileHolidayManagerTest : public HolidayManagerTest,
                                  public testing::WithParamInterface<test::HostileText> {
protected:
    // The inherited manager was built before this body adds the fifth holiday and does not list
    // it. A second dialog is therefore created here, after the lists are complete.
    HostileHolidayManagerTest()
    {
        HolidayDefinition holiday;
        holiday.Month = 10;
        holiday.Caption = GetParam().text;
        g_Holidays.Add(HolidayLineText(holiday));
        BuildHolidayStates();
        hostile = std::make_unique<TFrmHolidayManage>(Context());
    }

    // ItemNamed would search the inherited manager, which lacks this holiday, so the rows of the
    // second dialog are compared one by one.
    QTreeWidgetItem* HostileItem() const
    {
        const QString caption = QString::fromStdString(std::string(GetParam().text));
        for (int i = 0; i < hostile->List()->topLevelItemCount(); ++i) {
            if (hostile->List()->topLevelItem(i)->text(0) == caption) {
                return hostile->List()->topLevelItem(i);
            }
        }
        return nullptr;
    }

    std::unique_ptr<TFrmHolidayManage> hostile;
};

TEST_P(HostileHolidayManagerTest, SwitchingOffAndDeletingReachTheFile)
{
    ASSERT_NE(HostileItem(), nullptr);
    HostileItem()->setCheckState(0, Qt::Unchecked);
    hostile->accept();
    std::vector<std::string> lines = ReadHolidayFile(user / kHolidaysFileName);
    // Four lines come from the fixture and the added one is last, at index 4.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(HolidayCaption(lines[4]), GetParam().text);
    EXPECT_EQ(DayLineValue(lines[4], "Enabled"), "0");

    TFrmHolidayManage again(Context());
    hostile.reset();
    for (int i = 0; i < again.List()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = again.List()->topLevelItem(i);
        // Every row is set, so exactly the rows with this name end up selected.
        item->setSelected(item->text(0) == QString::fromStdString(std::string(GetParam().text)));
    }
    boxes.answer(QMessageBox::Yes);
    again.DeleteSelected();
    // DeleteSelected changes the lists; accept is needed to bring the deletion into the file.
    again.accept();
    lines = ReadHolidayFile(user / kHolidaysFileName);
    EXPECT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) {
        EXPECT_NE(HolidayCaption(line), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileHolidayManagerTest, testing::ValuesIn(test::kHostileTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SelectHolidayGroupTest, RefusesWithoutAGroup)
{
    ScriptedMessageBoxService boxes;
    MessageBoxServiceOverride boxOverride(boxes);
    QTreeWidget tree;
    // The tree has no nodes, so there is no group to choose and accept must refuse.
    TFrmSelectHolidayGroup dialog(tree);
    EXPECT_EQ(dialog.windowTitle(), "群组选择");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "请选择群组！");
}

} // namespace
} // namespace almanest
