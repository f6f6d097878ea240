// Tests of the shipped pop-up skins on the assembled program: a reminder fired with each shipped skin of the
// message, note and floating windows shows that skin, and the settings dialog opened from the reminder
// editor lists the shipped skins, previews the one chosen, and its pop-up shows it.
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/settings/AppPaths.h"
#include "store/accounts/SessionPaths.h"
#include "support/TestData.h"
#include "ui/DialogScript.h"
#include "ui/ProgramFixture.h"
#include "ui/actionsettings/ActionConfigFloatingPopup.h"
#include "ui/actionsettings/ActionConfigMessagePopup.h"
#include "ui/actionsettings/ActionConfigNotePopup.h"
#include "ui/editor/ActionListPage.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/popups/FloatingPopup.h"
#include "ui/popups/FloatingPopupImage.h"
#include "ui/popups/MessagePopup.h"
#include "ui/popups/NotePopup.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <map>

namespace almanest {
namespace {

namespace fs = std::filesystem;

const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);
// Reminders are stored at 10:00:00 and due at 10:00:30, so nothing fires before FireDueReminders
// moves the clock.
const TDateTime kDue = kNow + EncodeTime(0, 0, 30, 0);
// Each of these names is both the folder below Res and the ActionName that a reminder's actions
// use for that kind of pop-up.
constexpr char kMsgFolder[] = "Action_Win_Msg";
constexpr char kNoteFolder[] = "Action_Win_Note";
constexpr char kFlatFolder[] = "Action_Win_Flat";

// Images of different pixel formats do not compare equal even when they look the same. Both sides
// are brought to one 32-bit format first, which also keeps the alpha values that the transparency
// checks read.
QImage Rgb(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_ARGB32);
}

class MainWindowPopupSkinsTest : public test::ProgramTest {
protected:
    // A pop-up another test left open under the same caption would keep this test's pop-up from opening.
    void SetUp() override { CloseLeftWindows(); }

    // The expected pictures are read from the shipped assets themselves, not from the folder the
    // running program uses, so the test compares what is shown with the source.
    static fs::path ShippedSkinFolder(const char* kindFolder)
    {
        return test::ShippedAssetPath(std::string("Res/") + kindFolder);
    }

    // The shipped skin files of the kind folder with one of the extensions, by file name.
    static std::vector<std::string> ShippedSkins(const char* kindFolder, std::vector<std::string> extensions)
    {
        std::vector<std::string> names;
        // The iterator does not enter subfolders, so the pictures in "buttons" are not taken for
        // skins. Extensions are compared with their dot and their case, as in ".ini".
        for (const fs::directory_entry& entry : fs::directory_iterator(ShippedSkinFolder(kindFolder))) {
            if (entry.is_regular_file() &&
                std::ranges::count(extensions, entry.path().extension().string()) > 0)
                names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no particular order, so the names are sorted to give the same
        // sequence on each run.
        std::ranges::sort(names);
        return names;
    }

    // A one-time reminder with these actions, due half a minute from now, stored and in today's list.
    TScheduleInfo AddReminder(const std::string& actions)
    {
        TScheduleInfo info = OneTimeReminder("休息", kDue);
        info.Actions = actions;
        // The stored reminder is returned because its ID is needed later: PopupOf recognises a
        // window by it.
        return StoreReminder(info);
    }

    // The main loop's tick at the reminders' moment.
    void FireDueReminders()
    {
        // The clock has to be moved before the tick, as the tick compares the reminders with the
        // current time. One tick fires all that are due, and the turn of the loop lets their
        // actions begin.
        clock_.Set(kDue);
        program_->MainWindow().MainTimerTick();
        QCoreApplication::processEvents();
    }

    // The visible pop-up of the class opened for the reminder, once the action chain has opened it.
    template <class Window> static Window* PopupOf(const TScheduleInfo& info)
    {
        // The caption carries the reminder's ID, so with many pop-ups open at once each is matched
        // to its own reminder: ID 7 gives "提醒:7".
        const QString caption = QStringLiteral("提醒:%1").arg(info.ID);
        Window* found = nullptr;
        // The action chain opens windows over several turns of the loop, so the search is repeated
        // while events are processed. If the time runs out the result is nullptr, which the
        // callers assert on.
        const bool opened = QTest::qWaitFor([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* window = qobject_cast<Window*>(widget);
                    window != nullptr && window->isVisible() && window->windowTitle() == caption)
                    found = window;
            }
            return found != nullptr;
        });
        return opened ? found : nullptr;
    }

    // Picks the kind in the new-reminder editor and adds it; `choose` answers the kind's settings dialog.
    // Returns the actions the editor then holds.
    template <class Dialog>
    std::string AddActionThroughTheEditor(const QString& kindCaption, std::function<void(Dialog&)> choose)
    {
        // The script has three steps in a fixed order: the editor, the settings dialog on top of
        // it, then the editor again. The whole exchange takes place inside the trigger below, so
        // the captured locals outlive their use.
        test::DialogScript script;
        std::string added;
        script.Then<TFrmNewRemind>([&kindCaption](TFrmNewRemind& editor) {
            QTreeWidget& kinds = *editor.ActionPage()->ActionTree();
            // The kinds lie at different depths of the tree, hence the recursive match. Exactly
            // one hit is required, so that the caption cannot pick a wrong kind.
            const QList<QTreeWidgetItem*> found =
                kinds.findItems(kindCaption, Qt::MatchExactly | Qt::MatchRecursive);
            // ASSERT returns only from this step, not from the test; the unused steps then show up
            // in the count of remaining ones.
            ASSERT_EQ(found.size(), 1);
            kinds.setCurrentItem(found.front());
            // Opened once this step is over, so that the next step answers the settings dialog.
            QTimer::singleShot(0, editor.ActionPage()->AddAction(), &QAction::trigger);
        });
        script.Then<Dialog>(choose);
        // By now the settings dialog has closed and the editor holds the finished action. The
        // editor is then rejected, so no reminder is saved and a test stores its own with the
        // returned text.
        script.Then<TFrmNewRemind>([&added](TFrmNewRemind& editor) {
            added = editor.ActionPage()->Actions();
            editor.reject();
        });
        program_->MainWindow().Action(QStringLiteral("actEdit_New"))->trigger();
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_EQ(script.Unexpected(), 0);
        return added;
    }

    // Selects the item in the dialog's skin list as the user does and returns every item offered.
    static QStringList ChooseSkin(QComboBox& skins, const QString& item)
    {
        QStringList offered;
        // The items are collected before the choice is made, so the list is seen as the dialog
        // first offers it.
        for (int i = 0; i < skins.count(); ++i)
            offered << skins.itemText(i);
        // Changing the index sends the combo box's change signal, which the preview depends on. A
        // missing item gives index -1 and would leave nothing selected.
        skins.setCurrentIndex(skins.findText(item));
        return offered;
    }

    // What the message window shows: its skin's background size and close button.
    static void ExpectMessageSkin(const TFrmAct_Win_Msg& window, const std::string& skin)
    {
        const fs::path folder = ShippedSkinFolder(kMsgFolder);
        const QImage background(QString::fromStdString((folder / (skin + ".bmp")).string()));
        const QImage close(QString::fromStdString((folder / "buttons" / (skin + "_close.bmp")).string()));
        // Without this check a picture that failed to load would give an empty size to compare
        // with. As the ASSERT sits in a helper, it ends the helper and not the calling test.
        ASSERT_FALSE(background.isNull()) << skin;
        // A window that could not load its skin would fall back to the built-in one; this names
        // that case directly instead of leaving it to the size comparison.
        EXPECT_FALSE(window.usesBuiltInSkin()) << skin;
        EXPECT_EQ(window.size(), background.size()) << skin;
        EXPECT_EQ(Rgb(window.imgClose()->pixmap().toImage()), Rgb(close)) << skin;
    }

    ClockOverride clock_{kNow};
};

TEST_F(MainWindowPopupSkinsTest, AReminderFiredWithEachShippedMessageSkinShowsThatSkin)
{
    LogIn();
    ShipResFolder(kMsgFolder);
    const std::vector<std::string> files = ShippedSkins(kMsgFolder, {".ini"});
    // This also guards the loops below: with an empty list they would run zero times and the test
    // would pass without showing any skin.
    ASSERT_TRUE(std::ranges::count(files, "qq.ini") == 1) << "the default skin ships";
    std::map<std::string, TScheduleInfo> reminders;
    for (const std::string& file : files) {
        // The name without its extension serves twice: "qq.ini" gives SkinFile=qq in the action
        // and the base name of the expected pictures, qq.bmp and buttons/qq_close.bmp.
        const std::string skin = fs::path(file).stem().string();
        // The byte \x01 separates the fields of an action. The literal is split after it because a
        // hex escape takes in all hex digits that follow, so the first letters of FadeKind would
        // otherwise become part of the number.
        reminders[skin] = AddReminder("ActionName=Action_Win_Msg\x01"
                                      "FadeKind=fkNormal\x01SkinFile=" +
                                      skin);
    }
    // All reminders are due at the same moment, so this single tick opens one window for each
    // skin, and the loop below finds them by their IDs.
    FireDueReminders();
    for (const auto& [skin, info] : reminders) {
        const TFrmAct_Win_Msg* window = PopupOf<TFrmAct_Win_Msg>(info);
        ASSERT_NE(window, nullptr) << skin;
        ExpectMessageSkin(*window, skin);
    }
}

TEST_F(MainWindowPopupSkinsTest, AReminderFiredWithEachShippedNoteSkinShowsThatSkin)
{
    LogIn();
    ShipResFolder(kNoteFolder);
    const std::vector<std::string> files = ShippedSkins(kNoteFolder, {".ini"});
    // The check for the default skin also makes sure that the loops have at least one skin to work
    // on.
    ASSERT_TRUE(std::ranges::count(files, "default.ini") == 1) << "the default skin ships";
    std::map<std::string, TScheduleInfo> reminders;
    for (const std::string& file : files) {
        const std::string skin = fs::path(file).stem().string();
        // No split of the literal is needed here, as the S after \x01 is not a hex digit.
        reminders[skin] = AddReminder("ActionName=Action_Win_Note\x01SkinFile=" + skin);
    }
    FireDueReminders();
    for (const auto& [skin, info] : reminders) {
        const TFrmAct_Win_Note* window = PopupOf<TFrmAct_Win_Note>(info);
        ASSERT_NE(window, nullptr) << skin;
        const QImage paper(
            QString::fromStdString((ShippedSkinFolder(kNoteFolder) / (skin + ".png")).string()));
        ASSERT_FALSE(paper.isNull()) << skin;
        const QImage shown = Rgb(window->picture());
        EXPECT_EQ(shown.size(), paper.size()) << skin;
        // The paper's lower left corner, where no text goes, and the transparent surroundings.
        const QPoint paperCorner(12, paper.height() - 20);
        EXPECT_EQ(shown.pixel(paperCorner), Rgb(paper).pixel(paperCorner)) << skin;
        // An alpha of 0 in the top left corner means that the window takes the shape of the paper
        // rather than filling its rectangle.
        EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << skin;
    }
}

TEST_F(MainWindowPopupSkinsTest, AReminderFiredWithEachShippedFloatingFigureShowsThatFigure)
{
    LogIn();
    ShipResFolder(kFlatFolder);
    // A floating figure has no .ini of its own: the picture file is the skin, so its full name
    // with the extension goes into the action and keys the map.
    const std::vector<std::string> files = ShippedSkins(kFlatFolder, {".png", ".bmp", ".gif"});
    ASSERT_FALSE(files.empty());
    std::map<std::string, TScheduleInfo> reminders;
    for (const std::string& file : files)
        reminders[file] = AddReminder("ActionName=Action_Win_Flat\x01SkinFileName=" + file);
    FireDueReminders();
    for (const auto& [file, info] : reminders) {
        const TFrmAct_Win_Flat* balloon = PopupOf<TFrmAct_Win_Flat>(info);
        ASSERT_NE(balloon, nullptr) << file;
        // The balloon's figure is a separate object and may be absent, so it is checked before its
        // picture is read below.
        ASSERT_NE(balloon->picture(), nullptr) << file;
        const QImage figure(QString::fromStdString((ShippedSkinFolder(kFlatFolder) / file).string()));
        ASSERT_FALSE(figure.isNull()) << file;
        const QImage shown = Rgb(balloon->picture()->picture());
        EXPECT_EQ(shown.size(), figure.size()) << file;
        // The middle of the picture is taken as a point that belongs to the figure, while the
        // corner at (0, 0) lies outside it; together they show that figure and transparency were
        // both kept.
        const QPoint middle(figure.width() / 2, figure.height() / 2);
        EXPECT_EQ(shown.pixel(middle), Rgb(figure).pixel(middle)) << file;
        EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << file << ": the surroundings are see-through";
    }
}

TEST_F(MainWindowPopupSkinsTest, TheMessageSkinChosenInTheSettingsDialogIsTheOneItsReminderShows)
{
    LogIn();
    ShipResFolder(kMsgFolder);
    const QString chosen = QStringLiteral("翠竹");
    QStringList offered;
    bool previewed = false;
    const std::string actions = AddActionThroughTheEditor<TFrmActCfg_Win_MSG>(
        QStringLiteral("信息窗口"), [&](TFrmActCfg_Win_MSG& settings) {
            offered = ChooseSkin(*settings.cbbSkins(), chosen);
            // The preview is read straight after the choice and before the dialog is accepted, so
            // it has to follow the selection at once.
            previewed = !settings.imgSkin()->pixmap().isNull();
            // ExpectMessageSkin compares the window's size with the background as soon as the
            // window is visible, so a fade that grows or moves the window would disturb it.
            settings.cbbFadeKind()->setCurrentIndex(2); // "普通": shown at once at its full size
            settings.accept();
        });
    // The whole list is compared, so a skin added to or removed from the shipped folder needs a
    // change here. The expected order follows the character codes, which puts qq ahead of the
    // Chinese names.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("qq"), QStringLiteral("晚霞"), chosen}));
    EXPECT_TRUE(previewed);

    // The text from the editor goes into a reminder unaltered, so what the settings dialog wrote
    // must be understood by the pop-up that reads it.
    const TScheduleInfo info = AddReminder(actions);
    FireDueReminders();
    const TFrmAct_Win_Msg* window = PopupOf<TFrmAct_Win_Msg>(info);
    ASSERT_NE(window, nullptr) << actions;
    ExpectMessageSkin(*window, chosen.toStdString());
}

TEST_F(MainWindowPopupSkinsTest, TheNoteAndFloatingSettingsDialogsListAndPreviewTheShippedSkins)
{
    LogIn();
    ShipResFolder(kNoteFolder);
    ShipResFolder(kFlatFolder);
    QStringList noteSkins;
    bool notePreviewed = false;
    const std::string noteActions = AddActionThroughTheEditor<TFrmActCfg_Win_Note>(
        QStringLiteral("便笺窗口"), [&](TFrmActCfg_Win_Note& settings) {
            noteSkins = ChooseSkin(*settings.cbbSkins(), QStringLiteral("横格信纸"));
            notePreviewed = !settings.imgSkin()->pixmap().isNull();
            settings.accept();
        });
    EXPECT_EQ(noteSkins, (QStringList{QStringLiteral("default"), QStringLiteral("横格信纸"),
                                      QStringLiteral("粉色便签")}));
    EXPECT_TRUE(notePreviewed);
    // The note action stores the skin under SkinFile without an extension. No reminder is fired
    // here; the text is compared with the form that the firing test for notes uses.
    EXPECT_NE(noteActions.find("SkinFile=横格信纸"), std::string::npos) << noteActions;

    QStringList figures;
    QSize preview;
    const std::string flatActions = AddActionThroughTheEditor<TFrmActCfg_Win_Flat>(
        QStringLiteral("浮动提醒窗口"), [&](TFrmActCfg_Win_Flat& settings) {
            figures = ChooseSkin(*settings.cbbSkins(), QStringLiteral("企鹅.bmp"));
            // Only the size is taken out, since the dialog and its picture are not to be used
            // after the step has ended.
            preview = settings.imgSkin()->pixmap().size();
            settings.accept();
        });
    EXPECT_EQ(figures, (QStringList{QStringLiteral("企鹅.bmp"), QStringLiteral("小兔.png"),
                                    QStringLiteral("小猫.png")}));
    // The preview has to have the size of the picture file itself, so the figure is shown
    // unscaled.
    EXPECT_EQ(preview,
              QImage(QString::fromStdString((ShippedSkinFolder(kFlatFolder) / "企鹅.bmp").string())).size());
    // Unlike the note, the floating action uses SkinFileName and keeps the extension, because
    // figures may be .png, .bmp or .gif files.
    EXPECT_NE(flatActions.find("SkinFileName=企鹅.bmp"), std::string::npos) << flatActions;
}

} // namespace
} // namespace almanest
