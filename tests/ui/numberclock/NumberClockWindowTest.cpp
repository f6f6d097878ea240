// Tests of the number clock window and its settings dialog: loading NumberClock.ini and the skins, the
// menu, the saved position, closing, and the dialog's round trip of the settings file.
#include "ui/numberclock/NumberClockWindow.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/IniKeys.h"
#include "store/accounts/SessionPaths.h"
#include "ui/numberclock/NumberClockDialog.h"
#include "ui/numberclock/NumberClockFixture.h"
#include "ui/numberclock/NumberClockFolder.h"
#include "ui/services/ScriptedMessageBoxService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using test::NumberClockFolderMaker;
using test::StripCellColour;

// Drives the clock window and its settings dialog through their public calls, then compares what
// they show with the keys that reached the settings file. The constructor fills a scratch folder
// with two skins and two digit images, the time is held at 09:05:07, and message boxes get
// scripted answers. A test writes its settings first, because they are read when the clock opens
// or the dialog loads. The open window, the dialog and the two path globals are shared by the
// whole process, so the destructor closes and restores them for the next test.
class NumberClockWindowTest : public testing::Test {
protected:
    NumberClockWindowTest()
    {
        // The two skins differ in size so that the window size tells which one is loaded. This one
        // measures 122 by 99, the same as the built-in face, so tests that need to tell those two
        // apart look at SkinFile() as well.
        maker.AddSkin("鱼骨头", test::TestSkin(122, 99), "[Clock]\nLeft=6\nTop=66\n");
        maker.AddSkin("Lumenkai", test::TestSkin(150, 70), "[Clock]\nLeft=20\nTop=30\nTransparent=2\n");
        maker.AddNumber("桔黄");
        maker.AddNumber("翠绿");
        g_SettingFile = (scratch / "Setting.ini").string();
    }

    ~NumberClockWindowTest() override
    {
        if (TFrmNumberClockConfig* dialog = FrmNumberClockConfig()) {
            dialog->close();
        }
        CloseNumberClock();
        // Closing leaves the deletion of the window as a posted event. No event loop runs between
        // tests, so the event is delivered here; otherwise the old window would outlive the
        // scratch folder it works with.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_SettingFile = savedSettingFile;
        g_NumberClockPath = savedClockPath;
    }

    std::string Key(const char* key) const
    {
        return IniReadString("NumberClock", key, "<none>", maker.SettingsFile().string());
    }

    // The order of these members matters. The two saved paths are copied before the constructor
    // body changes g_SettingFile, maker needs scratch to exist, and useBoxes refers to boxes, so
    // it must be created after it and destroyed before it.
    const std::string savedSettingFile = g_SettingFile;
    const std::string savedClockPath = g_NumberClockPath;
    test::ScratchDir scratch;
    NumberClockFolderMaker maker{scratch.path()};
    ClockOverride clock{EncodeDateTime(2026, 12, 17, 9, 5, 7, 0)};
    ScriptedMessageBoxService boxes;
    MessageBoxServiceOverride useBoxes{boxes};
};

TEST_F(NumberClockWindowTest, ShowsTheSkinAndDigitsNamedInTheSettings)
{
    maker.WriteSettings("[NumberClock]\nSkin=Lumenkai\nNumber=桔黄\nisBlend=1\nBlendValue=100\nShowFront=0\n"
                        "Position_X=300\nPosition_Y=200\n");
    TFrmNumberClock* window = ShowNumberClock(maker.Folder());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FrmNumberClock(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->SkinFile().filename(), "Lumenkai.bmp");
    EXPECT_EQ(window->NumberFile().filename().string(), "桔黄.bmp");
    EXPECT_EQ(window->size(), QSize(150, 70));
    // Lumenkai puts its first digit at Left=20, Top=30. At 09:05:07 that cell shows 0, and the
    // next one, 15 pixels further right at 35, shows 9.
    EXPECT_EQ(window->Shown().pixelColor(20, 30), StripCellColour(0));
    EXPECT_EQ(window->Shown().pixelColor(35, 30), StripCellColour(9));
    EXPECT_NEAR(window->windowOpacity(), 100 / 255.0, 0.01);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window->acShowFront()->isChecked());
    EXPECT_EQ(window->pos(), QPoint(300, 200));
    // The timer's redraw shows the new second.
    clock.Set(EncodeDateTime(2026, 12, 17, 9, 5, 8, 0));
    window->UpdateDigits();
    // The last digit cell starts 95 pixels after the first, at x = 115. It holds the units of the
    // seconds, so moving the time from 07 to 08 has to change its colour to that of 8.
    EXPECT_EQ(window->Shown().pixelColor(20 + 95, 30), StripCellColour(8));
    EXPECT_EQ(ShowNumberClock(maker.Folder()), window);
}

TEST_F(NumberClockWindowTest, DefaultLoadsTheBuiltInChoiceFromTheFolder)
{
    // With Default=1 the other keys are present but must lose: the skin, the digits, the random
    // choice and the position all differ from what the test then expects. The opacity comes out as
    // 160 / 255, about 0.63.
    maker.WriteSettings(
        "[NumberClock]\nDefault=1\nSkin=Lumenkai\nNumber=翠绿\nRandomSkin=1\nPosition_X=300\n");
    TFrmNumberClock* window = ShowNumberClock(maker.Folder());
    EXPECT_EQ(window->SkinFile().filename().string(), "鱼骨头.bmp");
    EXPECT_EQ(window->NumberFile().filename().string(), "桔黄.bmp");
    EXPECT_TRUE(window->SkinNames().empty());
    EXPECT_NEAR(window->windowOpacity(), 160 / 255.0, 0.01);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Position saving is not read, so the clock stays at its design position.
    EXPECT_EQ(window->pos(), QPoint(508, 141));
}

TEST_F(NumberClockWindowTest, MissingFilesKeepTheBuiltInFace)
{
    maker.WriteSettings("[NumberClock]\nSkin=nothing\nNumber=\n");
    TFrmNumberClock* window = ShowNumberClock(maker.Folder());
    // A skin that is not found leaves SkinFile() empty instead of failing, and the window keeps
    // its built-in size. The unknown name still stays in Settings(), so it is not silently
    // replaced.
    EXPECT_TRUE(window->SkinFile().empty());
    EXPECT_EQ(window->size(), QSize(122, 99));
    EXPECT_EQ(window->windowOpacity(), 1.0);
    EXPECT_EQ(window->Settings().Skin, "nothing");
}

TEST_F(NumberClockWindowTest, RandomChoiceLastsUntilTheNextLoadAndIsNotWritten)
{
    // No skin is called x, so a loaded skin can only come from the random choice. The result may
    // be either name, which is why the test checks membership in the list and not one fixed value.
    maker.WriteSettings("[NumberClock]\nSkin=x\nRandomSkin=1\nRandomNumber=1\n");
    TFrmNumberClock* window = ShowNumberClock(maker.Folder());
    const std::vector<std::string> skins{"Lumenkai", "鱼骨头"};
    EXPECT_EQ(window->SkinNames(), skins);
    EXPECT_NE(std::find(skins.begin(), skins.end(), window->Settings().Skin), skins.end());
    EXPECT_FALSE(window->SkinFile().empty());
    EXPECT_FALSE(window->NumberFile().empty());
    // The chosen name replaces Skin only in the settings held in memory. The file must keep x, or
    // a random pick would overwrite the user's own choice.
    EXPECT_EQ(Key("Skin"), "x");
}

TEST_F(NumberClockWindowTest, MenuChangesAreAppliedAndWrittenAtOnce)
{
    maker.WriteSettings("[NumberClock]\nSkin=鱼骨头\n");
    TFrmNumberClock* window = ShowNumberClock(maker.Folder());
    EXPECT_TRUE(window->acShowFront()->isChecked());
    window->acShowFront()->trigger();
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a widget when its window flags change, so this check proves that the window is
    // shown again after the switch.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Key("ShowFront"), "0");

    window->actMousePenetrate()->trigger();
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(Key("MousePenetrate"), "1");
    window->actMousePenetrate()->trigger();
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(Key("MousePenetrate"), "0");

    // On the desktop the clock stays below the other windows until it is closed, whatever else is set.
    window->actEmbeddedDesktop()->trigger();
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_EQ(Key("EmbeddedDesktop"), "1");
    window->actEmbeddedDesktop()->trigger();
    // ShowFront was switched off at the start of the test, so this trigger turns it on again. The
    // window still gets no top hint, because staying at the bottom wins until the clock is closed.
    window->acShowFront()->trigger();
    EXPECT_TRUE(window->StaysOnBottom());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Key("EmbeddedDesktop"), "0");

    const QStringList captions = [&] {
        QStringList list;
        for (const QAction* action : window->pmNumberClock()->actions()) {
            list << action->text();
        }
        return list;
    }();
    EXPECT_EQ(captions,
              (QStringList{"新提醒", "", "界面设置", "总在最前", "鼠标穿透", "嵌入桌面", "", "关闭"}));
}

// An installed program's folder is read-only: its NumberClock.ini is the default, and every change goes to
// NumberClock.ini in the writable config folder, which is read from then on.
TEST_F(NumberClockWindowTest, AReadOnlyProgramFolderKeepsTheChangesInTheConfigFolder)
{
    // The application paths are global and not covered by the fixture's own restoring, so this
    // test keeps a copy and puts it back at its end.
    const AppPaths saved = CurrentAppPaths();
    AppPaths paths = saved;
    paths.appPath = (scratch / "program").string() + "/";
    paths.configPath = (scratch / "config").string() + "/";
    SetAppPaths(paths);
    const NumberClockFolderMaker program(scratch / "program" / "NumberClock");
    program.AddSkin("鱼骨头", test::TestSkin(122, 99));
    program.WriteSettings("[NumberClock]\nSkin=鱼骨头\nisBlend=1\nBlendValue=99\n");
    g_NumberClockPath = paths.appPath + "NumberClock";

    TFrmNumberClock* window = ShowNumberClock("");
    EXPECT_EQ(window->Settings().BlendValue, 99);
    window->acShowFront()->trigger();
    const std::string copy = paths.configPath + "NumberClock.ini";
    EXPECT_EQ(IniReadString("NumberClock", "ShowFront", "<none>", copy), "0");
    EXPECT_EQ(IniReadString("NumberClock", "BlendValue", "<none>", copy), "99")
        << "the default's values kept";
    // The program folder's file must not gain the key: the change belongs in the copy alone.
    EXPECT_EQ(IniReadString("NumberClock", "ShowFront", "<none>", program.SettingsFile().string()), "<none>");

    // The window has to be gone before the next call, since showing the clock while one is open
    // returns the existing window and would not read the file again.
    CloseNumberClock();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ShowNumberClock("")->Settings().ShowFront) << "read back from the config folder";
    CloseNumberClock();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetAppPaths(saved);
}

TEST_F(NumberClockWindowTest, SkinNamesLeadingOutOfTheFolderLoadNothing)
{
    std::filesystem::create_directories(scratch / "Skin" / "Sub");
    maker.AddSkin("Sub/Blue", test::TestSkin(130, 80));
    test::WriteTextFile(scratch / "outside.bmp", "x");
    const NumberClockFolder folder(maker.Folder());
    // Skin names may use backslashes and a different letter case: sub\blue finds Sub/Blue.bmp.
    EXPECT_EQ(folder.SkinFile("sub\\blue").filename(), "Blue.bmp");
    EXPECT_TRUE(folder.SkinFile("..\\..\\outside").empty());
    // This name points at a skin that the constructor really added, so the empty result comes from
    // refusing to leave the digits' folder and not from a missing file.
    EXPECT_TRUE(folder.NumberFile("..\\Skin\\鱼骨头").empty());

    maker.WriteSettings("[NumberClock]\nSkin=sub\\blue\n");
    TFrmNumberClock* window = ShowNumberClock(maker.Folder());
    EXPECT_EQ(window->SkinFile().filename(), "Blue.bmp");
    EXPECT_EQ(window->size(), QSize(130, 80));
}

TEST_F(NumberClockWindowTest, ClosingAsksAboutTheNextStartAndSavesThePosition)
{
    maker.WriteSettings("[NumberClock]\nSkin=鱼骨头\n");
    TFrmNumberClock* window = ShowNumberClock(maker.Folder());
    bool closed = false;
    QObject::connect(window, &TFrmNumberClock::Closed, [&] { closed = true; });
    window->move(222, 111);
    // The answer is queued before closing, because the question is asked and answered inside
    // acCloseExecute(). Yes means not showing the clock again, which is stored as
    // StartShowNumberClock=0 in the main settings file, while the position goes to the clock's own
    // file.
    boxes.answer(QMessageBox::Yes);
    window->acCloseExecute();
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].title, "警告");
    EXPECT_EQ(boxes.requests()[0].text, "你是否希望以后不再显示此窗口？");
    EXPECT_EQ(boxes.requests()[0].defaultButton, QMessageBox::No);
    EXPECT_TRUE(closed);
    // The global pointer is cleared at once, before the deferred deletion has run, so a closed
    // window can no longer be found.
    EXPECT_EQ(FrmNumberClock(), nullptr);
    EXPECT_EQ(IniReadString("View", "StartShowNumberClock", "", g_SettingFile), "0");
    EXPECT_EQ(Key("Position_X"), "222");
    EXPECT_EQ(Key("Position_Y"), "111");

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = ShowNumberClock(maker.Folder());
    EXPECT_EQ(window->pos(), QPoint(222, 111));
}

TEST_F(NumberClockWindowTest, WithoutPositionSavingNothingIsAskedOrWritten)
{
    // With AutoSavePosition=0 the stored position is neither used nor changed: the window opens at
    // 508, 141 although Position_X is 5, and closing leaves that 5 in place and adds no
    // Position_Y. As no question is asked either, the main settings file is never created.
    maker.WriteSettings("[NumberClock]\nAutoSavePosition=0\nPosition_X=5\n");
    TFrmNumberClock* window = ShowNumberClock(maker.Folder());
    EXPECT_EQ(window->pos(), QPoint(508, 141));
    window->acCloseExecute();
    EXPECT_TRUE(boxes.requests().empty());
    EXPECT_EQ(Key("Position_X"), "5");
    EXPECT_EQ(Key("Position_Y"), "<none>");
    EXPECT_FALSE(std::filesystem::exists(g_SettingFile));
}

TEST_F(NumberClockWindowTest, ToggleOpensAndClosesAndCallsTheMainWindowsHooks)
{
    int newReminders = 0;
    int closings = 0;
    SetNumberClockHooks({[&] { ++newReminders; }, [&] { ++closings; }});
    TFrmNumberClock* window = ToggleNumberClock(maker.Folder());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ShowNumberClock(maker.Folder()), window);
    // The first menu entry is the one for a new reminder and calls the first hook; the second hook
    // runs when the clock closes.
    window->pmNumberClock()->actions().front()->trigger();
    EXPECT_EQ(newReminders, 1);
    EXPECT_EQ(ToggleNumberClock(maker.Folder()), nullptr);
    EXPECT_EQ(FrmNumberClock(), nullptr);
    EXPECT_EQ(closings, 1);
    // The hooks capture this test's local counters by reference, so they are removed before those
    // go out of scope. A later test that closes a clock would otherwise write to dead variables.
    SetNumberClockHooks({});
}

TEST_F(NumberClockWindowTest, DialogWithoutSettingsFileShowsItsDefaultsAndOkWritesThem)
{
    TFrmNumberClockConfig dialog;
    dialog.LoadConfig(maker.Folder());
    EXPECT_EQ(dialog.windowTitle(), "数字时钟设置");
    EXPECT_EQ(dialog.cbbSkin()->currentText(), "Lumenkai");
    EXPECT_EQ(dialog.cbbNumber()->currentText(), "桔黄");
    EXPECT_TRUE(dialog.chkShowFront()->isChecked());
    EXPECT_TRUE(dialog.chkAutoSavePosition()->isChecked());
    EXPECT_TRUE(dialog.chkRandomSkin()->isChecked());
    EXPECT_TRUE(dialog.chkRandomNumber()->isChecked());
    // Both random boxes are ticked by default, and a random choice makes picking a name pointless,
    // so the two lists are disabled.
    EXPECT_FALSE(dialog.cbbSkin()->isEnabled());
    EXPECT_FALSE(dialog.cbbNumber()->isEnabled());
    EXPECT_EQ(dialog.TrackBarBlend()->value(), 160);
    ASSERT_FALSE(dialog.imgSkin()->pixmap().isNull());
    EXPECT_EQ(dialog.imgSkin()->pixmap().size(), QSize(150, 70));

    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Key("Skin"), "Lumenkai");
    EXPECT_EQ(Key("Number"), "桔黄");
    EXPECT_EQ(Key("isBlend"), "1");
    EXPECT_EQ(Key("BlendValue"), "160");
    EXPECT_EQ(Key("RandomSkin"), "1");
    EXPECT_EQ(Key("RandomNumber"), "1");
    EXPECT_EQ(Key("Default"), "<none>");

    // A second dialog loads the file just written and must show the same settings, which proves
    // that nothing is lost between writing and reading.
    TFrmNumberClockConfig again;
    again.LoadConfig(maker.Folder());
    EXPECT_EQ(again.ShownSettings(), dialog.ShownSettings());
}

TEST_F(NumberClockWindowTest, DialogChangesReachTheRunningClock)
{
    maker.WriteSettings("[NumberClock]\nSkin=鱼骨头\nNumber=桔黄\nisBlend=1\nBlendValue=120\nRandomSkin=0\n"
                        "RandomNumber=0\n");
    TFrmNumberClock* window = ShowNumberClock(maker.Folder());
    TFrmNumberClockConfig dialog;
    dialog.LoadConfig("elsewhere"); // the running clock's folder wins
    EXPECT_EQ(dialog.Folder().Path(), window->Folder().Path());
    EXPECT_EQ(dialog.TrackBarBlend()->value(), 120);
    EXPECT_TRUE(dialog.cbbSkin()->isEnabled());

    // The slider changes the clock's opacity at once, before anything is written.
    dialog.TrackBarBlend()->setValue(255);
    EXPECT_EQ(window->windowOpacity(), 1.0);
    EXPECT_EQ(Key("isBlend"), "1");

    dialog.cbbSkin()->setCurrentText("Lumenkai");
    dialog.chkMousePenetrate()->setChecked(true);
    dialog.btnApplyClick();
    // A slider at 255 means fully opaque and is saved as blending switched off. BlendValue keeps
    // its earlier 120 instead of becoming 255, so the previous strength is still there when
    // blending is turned on again.
    EXPECT_EQ(Key("isBlend"), "0");
    EXPECT_EQ(Key("BlendValue"), "120");
    EXPECT_EQ(window->SkinFile().filename(), "Lumenkai.bmp");
    EXPECT_EQ(window->windowOpacity(), 1.0);
    EXPECT_TRUE(window->actMousePenetrate()->isChecked());

    // No skin selected writes an empty name; the clock keeps the skin it shows.
    dialog.cbbSkin()->setCurrentIndex(-1);
    dialog.btnOKClick();
    EXPECT_EQ(Key("Skin"), "");
    EXPECT_TRUE(IniFile(maker.SettingsFile()).KeyExists("NumberClock", "Skin"));
    EXPECT_EQ(window->SkinFile().filename(), "Lumenkai.bmp");
}

TEST_F(NumberClockWindowTest, DefaultButtonChangesOnlyTheControls)
{
    maker.WriteSettings("[NumberClock]\nSkin=鱼骨头\nNumber=翠绿\nShowFront=0\nisBlend=0\nRandomSkin=1\n"
                        "MousePenetrate=1\nEmbeddedDesktop=1\n");
    TFrmNumberClockConfig dialog;
    dialog.LoadConfig(maker.Folder());
    dialog.btnDefaultClick();
    // These defaults are not the ones shown when there is no settings file: there the random skin
    // is ticked and the skin list disabled, here the list is enabled. The last check shows that
    // the button leaves the file alone.
    NumberClockSettings expected = DialogDefaultSettings();
    EXPECT_EQ(dialog.ShownSettings(), expected);
    EXPECT_TRUE(dialog.cbbSkin()->isEnabled());
    EXPECT_EQ(Key("Number"), "翠绿");
}

TEST_F(NumberClockWindowTest, SettingsFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    TFrmNumberClockConfig dialog;
    dialog.LoadConfig((scratch / "missing").string()); // a folder that does not exist
    // The failed save reports itself through a message box, so an answer must be waiting before OK
    // is pressed. The result stays unaccepted, and the user can try again without losing the
    // entries.
    boxes.answer(QMessageBox::Ok);
    dialog.btnOKClick();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_TRUE(boxes.requests()[0].text.startsWith("无法保存设置文件"));
}

TEST_F(NumberClockWindowTest, ClockMenuOpensOneSettingsDialog)
{
    TFrmNumberClock* window = ShowNumberClock(maker.Folder());
    window->acSkinSetupExecute();
    TFrmNumberClockConfig* dialog = FrmNumberClockConfig();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Folder().Path(), window->Folder().Path());
    // The first call has returned with the dialog still visible, so it does not block the clock. A
    // second call must therefore find the open dialog and reuse it instead of creating another
    // one.
    window->acSkinSetupExecute();
    EXPECT_EQ(FrmNumberClockConfig(), dialog);
}

} // namespace
} // namespace almanest
