// Renders the default reminder window with a Chinese reminder on the display it runs on (Xvfb, see
// docs/screenshots/default-popup.sh) and saves it as a PNG picture at the path given as its argument.
#include "foundation/DateTime.h"
#include "ui/FontSetup.h"
#include "ui/FormAct_Win_Default.h"
#include "ui/RtfWriter.h"

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <cstdio>

namespace {

using namespace almanest;

// The picture postpones nothing.
class NoStore : public TodayListUpdater {
public:
    std::optional<TScheduleInfo> StoredRecord(int32_t) override { return std::nullopt; }
    void RefreshTodaySpecial(const TScheduleInfo&) override {}
    void RefreshRemindList() override {}
};

std::string ExampleNote()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    cursor.insertText(QStringLiteral("下午三点在三楼会议室开部门周会。\n请带上："), plain);
    QTextCharFormat red;
    red.setForeground(QColor(192, 0, 0));
    red.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("本周工作总结和下周计划"), red);
    cursor.insertText(QStringLiteral("。\n会后交电费（截止到月底）。"), plain);
    return WriteRtf(document);
}

void Settle()
{
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    SetUpProgramFonts();
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("default-popup.png");

    TScheduleInfo reminder;
    reminder.ID = 12;
    reminder.Caption = "部门周会";
    reminder.DescriptRich = ExampleNote();
    reminder.NextTrigger = EncodeDateTime(2026, 12, 17, 15, 0, 0, 0);
    reminder.NextAdvanceTrigger = reminder.NextTrigger;
    const ClockOverride clock(reminder.NextTrigger);

    NoStore store;
    PopupRegistry openPopups;
    PopupCascade cascade;
    PopupContext context{store, [](const TScheduleInfo&) -> QWidget* { return nullptr; }, openPopups,
                         cascade};
    TFrmAct_Win_Default* window = ShowActWinDefault(reminder, "AutoCloseSec=15\x01", context);
    window->tmrTimer(); // the countdown text as it is after the first second
    Settle();

    const QPixmap picture = window->screen()->grabWindow(window->winId());
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
