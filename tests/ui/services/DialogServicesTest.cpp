// Tests of the message-box and file-dialog services: the scripted forms answer in order and record what
// was asked, the overrides replace and restore the program-wide service, the Qt form shows plain text,
// window-modal, and the program chooser lists only folders and runnable files.
#include "ui/services/QtFileDialogService.h"
#include "ui/services/QtMessageBoxService.h"
#include "ui/services/ScriptedFileDialogService.h"
#include "ui/services/ScriptedMessageBoxService.h"
#include "ui/widgets/FontSetup.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace almanest {
namespace {

TEST(ScriptedMessageBoxService, AnswersInOrderAndRecordsEveryRequest)
{
    ScriptedMessageBoxService boxes;
    boxes.answer(QMessageBox::No);
    boxes.answer(QMessageBox::Yes);
    {
        // Until the end of this block, MessageBoxes() returns the scripted service, so code that
        // asks for the program-wide one gets the prepared answers.
        MessageBoxServiceOverride use(boxes);
        const MessageRequest request{nullptr,
                                     "警告",
                                     "确定要删除吗？",
                                     QMessageBox::Warning,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No};
        EXPECT_EQ(MessageBoxes().show(request), QMessageBox::No);
        EXPECT_EQ(MessageBoxes().show(request), QMessageBox::Yes);
        // Running out of answers doesn't block or fail. The request is still recorded, which is
        // why three are counted below for two answers.
        EXPECT_EQ(MessageBoxes().show(request), QMessageBox::NoButton) << "no answer left";
    }
    // An assertion that stops the test, because front() on an empty list would be undefined.
    ASSERT_EQ(boxes.requests().size(), 3u);
    EXPECT_EQ(boxes.requests().front().title, "警告");
    EXPECT_EQ(boxes.requests().front().defaultButton, QMessageBox::No);
    EXPECT_NE(&MessageBoxes(), &boxes) << "the override ends with its scope";
}

TEST(ScriptedFileDialogService, AnswersInOrderAndRecordsEveryRequest)
{
    ScriptedFileDialogService dialogs;
    dialogs.answer("/home/u/备份.txt");
    {
        FileDialogServiceOverride use(dialogs);
        FileDialogRequest request;
        request.kind = FileDialogKind::SaveFile;
        request.title = "导出";
        EXPECT_EQ(FileDialogs().choose(request), "/home/u/备份.txt");
        // An empty path stands for a cancelled dialog, and this request is recorded too.
        EXPECT_EQ(FileDialogs().choose(request), "") << "no answer left: cancelled";
    }
    ASSERT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(dialogs.requests().front().kind, FileDialogKind::SaveFile);
    EXPECT_NE(&FileDialogs(), &dialogs);
}

TEST(QtMessageBoxService, ShowsPlainTextWindowModal)
{
    QWidget owner;
    owner.show();
    QString shownText;
    // This and the modality start with values other than the expected ones, so a callback that
    // never reads the box can't pass the checks.
    Qt::TextFormat format = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
    // show() blocks until the box is answered, so the click has to be scheduled beforehand. The
    // timer fires inside the event loop that the box runs.
    QTimer::singleShot(0, [&] {
        // The service doesn't hand out its box, so it is looked up among the program's open
        // windows.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible()) {
                // The properties are copied before the click, since that closes the box and the
                // service may then destroy it.
                shownText = box->text();
                format = box->textFormat();
                modality = box->windowModality();
                box->button(QMessageBox::Yes)->click();
            }
        }
    });
    QtMessageBoxService service;
    const auto answer = service.show(
        {&owner, "标题", "<b>粗体</b>", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No});
    EXPECT_EQ(answer, QMessageBox::Yes);
    // The tags must appear literally, so text from a note or file name can't change how the
    // message looks.
    EXPECT_EQ(shownText, "<b>粗体</b>");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(modality, Qt::WindowModal);
}

// Handles the events of the dialog until the condition holds or a few seconds have passed.
template <class Condition> bool WaitFor(Condition condition)
{
    QElapsedTimer waited;
    waited.start();
    // The condition is tested first, so one that already holds costs no waiting. Each pass handles
    // events for up to 20 ms, and the limit is 5000 ms.
    while (!condition() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Tested once more so that the result reflects the state after the last events; false means
    // the time ran out.
    return condition();
}

TEST(QtFileDialogService, TheProgramChooserListsFoldersAndRunnableFilesOnly)
{
    const QTemporaryDir folder;
    const QDir dir(folder.path());
    ASSERT_TRUE(dir.mkdir(QStringLiteral("sub")));
    for (const char* name : {"run.sh", "notes.txt"})
        QFile(dir.filePath(QString::fromUtf8(name))).open(QIODevice::WriteOnly);
    // Only run.sh gets the execute permission. Both files are otherwise empty, so the permission,
    // not the content, decides what is listed.
    QFile::setPermissions(dir.filePath(QStringLiteral("run.sh")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStringList listed;
    // choose() blocks as the message box does, so the inspection runs from a timer inside the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* candidate = qobject_cast<QFileDialog*>(widget); candidate && candidate->isVisible())
                dialog = candidate;
        }
        // Inside the lambda, a failed assertion leaves only the lambda, not the whole test.
        ASSERT_NE(dialog, nullptr);
        // Rows are counted in the proxy because it holds what the user sees; the source model
        // beneath may also contain files that were filtered out.
        QAbstractProxyModel* shown = dialog->proxyModel();
        ASSERT_NE(shown, nullptr);
        const auto* files = qobject_cast<QFileSystemModel*>(shown->sourceModel());
        // (The model sorts what it finds as it goes, so the folder's index is asked for anew each time.)
        const auto root = [&] { return shown->mapFromSource(files->index(folder.path())); };
        // QFileSystemModel fills in folders in the background, so the rows aren't there at once.
        // Two are expected: run.sh and sub.
        WaitFor([&] { return shown->rowCount(root()) >= 2; });
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100); // anything more that was to come
        for (int row = 0; row < shown->rowCount(root()); ++row)
            listed << shown->index(row, 0, root()).data().toString();
        // Ends the blocking choose() call, which then returns an empty path as for any cancelled
        // dialog.
        dialog->reject();
    });
    FileDialogRequest request;
    request.kind = FileDialogKind::Program;
    request.folder = folder.path();
    EXPECT_EQ(QtFileDialogService().choose(request), QString());
    // Sorted so that the comparison doesn't depend on the order in which the dialog shows folders
    // and files.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("run.sh"), QStringLiteral("sub")}));
}

TEST(FontSetup, MapsTheWindowsFontsToInstalledChineseFonts)
{
    // Has to run before the lookups in QFont below, which rely on the substitutes it registers.
    SetUpProgramFonts();
    const QStringList songti = FontSubstitutesFor("宋体");
    // The test needs a Chinese font on the machine, and front() below needs a list that isn't
    // empty.
    ASSERT_FALSE(songti.isEmpty()) << "no CJK font installed";
    const QStringList registered = QFont::substitutes("宋体");
    EXPECT_EQ(registered.join(',').toLower(), songti.join(',').toLower()); // Qt keeps them in lower case
    // QFontInfo reports the family Qt really uses, so this shows that the first substitute takes
    // effect and isn't merely registered.
    EXPECT_EQ(QFontInfo(QFont("宋体")).family(), songti.front());
    EXPECT_FALSE(FontSubstitutesFor("Tahoma").isEmpty());
    // A family without a mapping gives an empty list.
    EXPECT_TRUE(FontSubstitutesFor("Courier").isEmpty());
}

} // namespace
} // namespace almanest
