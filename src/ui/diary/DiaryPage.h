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
class QTreeWidget;
class QTreeWidgetItem;

namespace almanest {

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

    // Shows today in the calendar and rebuilds the tree; a diary without any day lists today.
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
    void ShowDateHeader(const QString& dayKey);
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
};

} // namespace almanest
