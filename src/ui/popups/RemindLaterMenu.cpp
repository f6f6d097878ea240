// The remind-later menu of the pop-up windows that offer one (message window, balloon) and the handler of its
// items.
#include "ui/popups/RemindLaterMenu.h"

#include "ui/popups/RemindLater.h"

#include <QAction>
#include <QMenu>

namespace almanest {

QMenu* CreateRemindLaterMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("pmRemindLater"));
    for (std::string_view choice : kRemindLaterChoices)
        menu->addAction(QString::fromUtf8(choice.data(), static_cast<qsizetype>(choice.size())));
    return menu;
}

bool RemindLaterByMenuItem(const QObject* sender, const TScheduleInfo& info, bool isTest,
                           TodayListUpdater& todayList)
{
    const auto* item = qobject_cast<const QAction*>(sender);
    if (item == nullptr)
        return false;
    return RemindLater(todayList, info, item->text().toStdString(), isTest);
}

} // namespace almanest
