// The main window's diary page for the session: embedded in the diary slot when first shown or needed,
// refreshed when shown, asked about unsaved changes before it is left, and taken down when the data closes.
#include "foundation/settings/AppPaths.h"
#include "store/accounts/SessionPaths.h"
#include "store/diary/DiaryFolder.h"
#include "ui/diary/DiaryPage.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QStackedWidget>

namespace almanest {

DiaryPage* TFrmAlmanest3::DaybookPage()
{
    if (diaryPage_ == nullptr && IsUserDataOpen())
        EmbedDiaryPage();
    return diaryPage_;
}

void TFrmAlmanest3::EmbedDiaryPage()
{
    auto* page = new DiaryPage(g_UserPath, std::filesystem::path(g_AppPath) / "Res");
    page->setObjectName(QStringLiteral("TabSheetDaybook"));
    ReplaceDiaryPage(page);
    diaryPage_ = page;
}

void TFrmAlmanest3::OpenDiaryDay(TDateTime day)
{
    ShowPage(mpDiary);
    if (diaryPage_ != nullptr)
        diaryPage_->OpenDay(QString::fromStdString(DiaryDayKeyOf(day)));
}

void TFrmAlmanest3::RemoveDiaryPage()
{
    if (diaryPage_ == nullptr)
        return;
    // The session ends whatever the answer; Cancel keeps nothing.
    diaryPage_->CanLeave();
    diaryPage_ = nullptr;
    ReplaceDiaryPage(NewPagePlaceholder(mpDiary));
}

void TFrmAlmanest3::ReplaceDiaryPage(QWidget* page)
{
    QWidget* old = pages_->widget(mpDiary);
    const bool active = ActivePage() == mpDiary;
    pages_->insertWidget(mpDiary, page);
    pages_->removeWidget(old);
    if (active)
        pages_->setCurrentIndex(mpDiary);
    old->deleteLater();
}

bool TFrmAlmanest3::CanLeaveDiaryPage(TMainPage next)
{
    if (next == mpDiary || ActivePage() != mpDiary || diaryPage_ == nullptr || diaryPage_->CanLeave())
        return true;
    // The diary stays shown, and so does its mark.
    for (QAction* action : pageActions_->actions()) {
        if (action->data().toInt() == mpDiary)
            action->setChecked(true);
    }
    return false;
}

void TFrmAlmanest3::RefreshDiaryPage()
{
    if (DiaryPage* page = DaybookPage())
        page->Refresh();
}

} // namespace almanest
