// The diary page of the main window: the tree of days with a page, a month calendar and the full-text search
// on the left, the date header, the tool bars, the title and the editor of one day's page on the right.
#pragma once

#include "store/diary/DiaryStore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QTreeWidget;
class QTreeWidgetItem;

namespace almanest {

class CommandRunner;
class DiaryFindDialog;
class DiaryHtmlEditor;
class TlkMonthCalendar;

class DiaryPage : public QWidget {
    Q_OBJECT

public:
    // The diary of the user's folder; `pictureFolder` is the program's picture folder (Res), whose
    // "WeatherIcons" and "Face" hold the numbered pictures to insert.
    DiaryPage(const std::filesystem::path& userFolder, const std::filesystem::path& pictureFolder,
              QWidget* parent = nullptr);
    ~DiaryPage() override;

    // Shows today in the calendar and rebuilds the tree; without a shown page, today's page is opened (and
    // created when there is none).
    void Refresh();
    // Opens the day's page, creating an empty one when there is none; false for a key that is no day key
    // or a page that cannot be read (the shown page stays).
    bool OpenDay(const QString& dayKey);
    // Saves the shown page and its title; without one, shows "当前没有相应的日记，请先创建日记！".
    bool Save();
    // Asks before deleting the shown day's page and unlisting it; true when it was deleted.
    bool DeleteCurrentDay();
    // Searches all pages; marks and opens the hits (the last one ends shown with the text selected).
    // Returns the day keys found.
    QStringList Search(const QString& text);
    // The calendar's day was clicked: opens its page, asking before creating one.
    void CalendarDayClicked();
    // Whether the page may be left: unsaved changes are saved, discarded or keep the user here.
    bool CanLeave();

    // "打印": the print dialog, then the page on the chosen printer. "打印预览": the preview window.
    void Print();
    void PrintPreview();
    // "插入图片": asks for a picture, copies it into the diary's picture folder and inserts the copy.
    void InsertPicture();
    bool InsertPictureFile(const QString& file);
    // "插入超级链接": asks for the address (http, https or mailto) and links the selection to it.
    void InsertLinkAsked();
    // "当前查找": the find window of the page.
    void ShowFindDialog();
    DiaryFindDialog* FindDialog() const { return findDialog_; }
    // "老版本日记列表导入": asks first, then converts every page into a Word document with LibreOffice.
    void ConvertOldDiary();
    void SetCommandRunner(std::unique_ptr<CommandRunner> commands);
    // Whether the shown page did not decipher under the diary key: it shows empty, read-only, and is never
    // saved.
    bool IsPageLocked() const { return pageLocked_; }

    QString CurrentDay() const { return currentDay_; }
    QString Title() const;
    void SetTitle(const QString& title);
    QString DateHeader() const;
    bool IsModified() const;
    DiaryHtmlEditor& Editor() const { return *editor_; }
    QTreeWidget& Tree() const { return *tree_; }
    TlkMonthCalendar& Calendar() const { return *calendar_; }
    QLineEdit& SearchField() const { return *searchEdit_; }
    const TDiaryStore& Store() const { return store_; }
    QAction* action(const QString& name) const { return actions_.value(name); }
    QMenu* WeatherMenu() const { return weatherMenu_; }
    QMenu* FaceMenu() const { return faceMenu_; }

private:
    void CreateActions();
    QAction* NewAction(const QString& name, const QString& caption, const QString& hint = {});
    QWidget* CreateLeftSide();
    QWidget* CreateRightSide();
    void FillPictureMenu(QMenu& menu, const QString& folder, const QStringList& hints, const QString& prefix);
    void BuildTree(const QString& selectDay);
    void TreeSelectionChanged();
    // Saves the shown page when it changed; false (with a message) when it could not be written.
    bool SaveIfModified();
    bool WritePage();
    bool LoadOrCreate(const QString& dayKey);
    void ShowLocked(const QString& dayKey, const std::exception& error);
    void SetPageLocked(bool locked);
    QPrinter& Printer();
    void ShowDateHeader(const QString& dayKey);
    // "创建日记": asks for the day ("选择日期"), then opens its page, creating it when there is none.
    void CreateDaybook();
    void GotoToday();
    void ImportPage();
    void ExportPage();
    void InsertTableAsked();
    void ShowError(const std::exception& error);

    TDiaryStore store_;
    std::filesystem::path pictureFolder_;
    QString currentDay_;
    QStringList searchHits_;
    QString searchText_;
    bool filling_ = false;
    QHash<QString, QAction*> actions_;
    DiaryHtmlEditor* editor_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    TlkMonthCalendar* calendar_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QLineEdit* titleEdit_ = nullptr;
    QLabel* dateHeader_ = nullptr;
    QComboBox* fontName_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QMenu* weatherMenu_ = nullptr;
    QMenu* faceMenu_ = nullptr;
    bool titleModified_ = false;
    bool pageLocked_ = false;
    std::unique_ptr<QPrinter> printer_;
    DiaryFindDialog* findDialog_ = nullptr;
    std::unique_ptr<CommandRunner> commands_;
};

} // namespace almanest
