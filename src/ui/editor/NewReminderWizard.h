// The new-reminder wizard: a shell of four pages (welcome, caption and note, recurrence kind, and an empty
// last page) with a gradient header and Prior, Next and Cancel. It stores nothing.
#pragma once

#include "ui/editor/WizardNavigation.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace almanest {

class TFrmWizardNewRemind : public QDialog {
    Q_OBJECT

public:
    explicit TFrmWizardNewRemind(QWidget* owner = nullptr);

    int PageIndex() const { return navigation_.PageIndex(); }
    QString HeaderCaption() const;
    QString HeaderComment() const;
    // The recurrence kind chosen on the third page: 1 minute .. 6 year.
    int RecurrenceKind() const;

    void Prior();
    void Next();

private:
    QWidget* MakeHeader();
    QWidget* MakeWelcomePage();
    QWidget* MakeTextPage();
    QWidget* MakeKindPage();
    void ShowPage();

    WizardNavigation navigation_;
    QLabel* headerCaption_ = nullptr;
    QLabel* headerComment_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QButtonGroup* kinds_ = nullptr;
    QPushButton* prior_ = nullptr;
    QPushButton* next_ = nullptr;
};

// Shows the wizard modally to its owner and frees it when it is closed.
void ShowNewRemindWizard(QWidget* owner);

} // namespace almanest
