// The holiday manager "节日管理": the user's holidays in a list with check boxes (checked = on), the columns
// 名称, 时间, 开始年份 and 农历节日, and the commands new, edit, delete, filter, add to the reminder list,
// check all and invert. New, edit and delete change the loaded lists g_Holidays and g_HolidayStates at once;
// OK writes the check states into them, saves Holidays.dat and tells the main window.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace almanest {

class ImageList;

// What the manager needs from the main window.
struct HolidayManagerContext {
    std::filesystem::path userFolder;  // where Holidays.dat is saved
    const ImageList* images = nullptr; // the holiday pictures (may be null)
    // After a successful save: split the lists for the grid, redraw the calendar and the today page.
    std::function<void()> holidaysSaved;
    // Turns the chosen holiday lines into reminders (asks for the group); absent: the command is disabled.
    std::function<void(const std::vector<std::string>& lines)> addToReminders;
};

// Which holidays the list shows.
enum class HolidayFilter { All, Solar, Lunar };

class TFrmHolidayManage : public QDialog {
    Q_OBJECT

public:
    explicit TFrmHolidayManage(HolidayManagerContext context, QWidget* owner = nullptr);

    QTreeWidget* List() const { return list_; }
    void SetFilter(HolidayFilter filter);
    void CheckAll();
    void InvertChecks();
    // The commands, on the selected lines.
    void NewHoliday();
    void EditSelected();
    void DeleteSelected();
    void AddSelectedToReminders();

public slots:
    // Writes the check states into the lists, saves them and closes; a failed save shows a message and keeps
    // the manager open.
    void accept() override;

private:
    void FillList();
    void ShowLine(QTreeWidgetItem* item, const std::string& line, bool checked) const;
    std::vector<QTreeWidgetItem*> SelectedItems() const;
    void SortBy(int column);

    HolidayManagerContext context_;
    QTreeWidget* list_;
    HolidayFilter filter_ = HolidayFilter::All;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// Shows the manager modally to its owner.
void ShowHolidayManager(const HolidayManagerContext& context, QWidget* owner);

} // namespace almanest
