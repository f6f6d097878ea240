// The reminder editor: creates a reminder or changes one in three pages (the reminder, its recurrence and its
// actions), saves it through the data layer and brings today's list up to date.
#pragma once

#include "actions/ActionChoices.h"
#include "ui/editor/OpenRemindEditor.h"
#include "ui/editor/ReminderEditModel.h"

#include <QDialog>
#include <filesystem>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QTimeEdit;

namespace almanest {

class TActionListPage;
class TActionManager;
class TRecurrencePage;
class TRemindDB;
class TlkDatePicker;

class TFrmNewRemind : public QDialog, public IRemindEditorWindow {
    Q_OBJECT

public:
    // The index of the default pop-up window in the action choice.
    static constexpr int kDefaultWindowChoice = 3;

    TFrmNewRemind(TRemindDB& db, TActionManager& actions, QWidget* owner = nullptr);

    // Exactly one of these prepares the editor: a new reminder in a group (0: none), a new reminder made from
    // a record (a copy or a calendar day's), or an existing reminder.
    void InitNewInGroup(int groupId);
    void InitNewFromRecord(const TScheduleInfo& info);
    void InitForEdit(const TScheduleInfo& info);

    int32_t GetScheduleID() const { return model_.Record().ID; }
    int32_t EditedReminderId() const override { return GetScheduleID(); }
    // The record as rebuilt at the last summary refresh or OK.
    const TScheduleInfo& Record() const { return model_.Record(); }

    // OK: checks the input, saves and closes. True when the reminder was saved; otherwise the editor stays
    // open with the user's input.
    bool ExecuteOK();
    // Rebuilds the record from the controls and shows its summary lines.
    void RefreshSummary();

    QTabWidget* Pages() const { return pages_; }
    TRecurrencePage* RecurrencePage() const { return recurrencePage_; }
    TActionListPage* ActionPage() const { return actionPage_; }

private:
    QWidget* MakeReminderPage();
    QWidget* MakeButtonBar();
    void ConnectControls();
    void FillGroups();
    void FillActionChoice();

    TReminderEditorValues ReadControls() const;
    void WriteControls(const TReminderEditorValues& values);
    bool ControlsToRecord();
    void RecordToControls();

    void FillAdvanceUnits();
    void EnableAdvance();
    void SelectActionChoice(const std::string& actions);
    void ApplyActionChoice(int index);
    void ChooseAction(int index);
    void NeedConfirmToggled(bool checked);
    void TurnSecurityOn();
    void CheckCompletion();
    void KindClicked(int kind);
    void ReminderDateChanged();
    void StartDateChanged();
    void EndDateChanged();
    void StartOrEndTimeChanged();
    void TimeChanged();
    void ShowProblem(const std::string& text, int page, QWidget* focus, bool messageBox);
    bool Save();

    TRemindDB& db_;
    // The user folder of the database the editor was opened on: another user's database gets nothing.
    std::filesystem::path dataDir_;
    TActionManager& actions_;
    TReminderEditModel model_;
    bool loading_ = false;
    bool checkingCompletion_ = false;
    std::vector<TActionComboItem> actionItems_;

    QTabWidget* pages_ = nullptr;
    QCheckBox* chkIsEnabled_ = nullptr;
    QCheckBox* chkNeedConfirm_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QLineEdit* edtCaption_ = nullptr;
    QComboBox* cbbParentGroup_ = nullptr;
    QTextEdit* redtNote_ = nullptr;
    TlkDatePicker* lkdtpDate_ = nullptr;
    QCheckBox* chkSpecifyTime_ = nullptr;
    QTimeEdit* dtpTime_ = nullptr;
    QComboBox* cbbActions_ = nullptr;
    QCheckBox* chkIsAdvance_ = nullptr;
    QSpinBox* seAdvanceCount_ = nullptr;
    QComboBox* cbbAdvanceKind_ = nullptr;
    QLabel* lblAdvance_ = nullptr;
    QCheckBox* chkShowInCalendar_ = nullptr;
    QCheckBox* chkIsSecurity_ = nullptr;
    QComboBox* cbbFinished_ = nullptr;
    QLabel* lblRecurring_ = nullptr;
    QLabel* lblActions_ = nullptr;
    TRecurrencePage* recurrencePage_ = nullptr;
    TActionListPage* actionPage_ = nullptr;
};

// Opens the editor modally for a new reminder in a group; true when it was saved.
bool NewReminder(QWidget* parent, TRemindDB& db, TActionManager& actions, int groupId);
// Opens the editor modally for a new reminder made from a record (a copy, or one prepared for a calendar
// day); true when it was saved.
bool NewReminderFrom(QWidget* parent, TRemindDB& db, TActionManager& actions, const TScheduleInfo& info);
// Opens the editor modally for the stored reminder of that ID; true when it was saved. A reminder that cannot
// be read is reported in a message window.
bool EditReminder(QWidget* parent, TRemindDB& db, TActionManager& actions, int32_t id);

// Makes modeless editors for OpenRemindEditor: each one edits the record it is given and closes after OK.
RemindEditorFactory ReminderEditorFactory(TRemindDB& db, TActionManager& actions);

} // namespace almanest
