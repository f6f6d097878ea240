// Tests of registering the hot key that brings the main window up.
#include "ui/preferences/ActiveHotKey.h"

#include "platform/hotkey/FakeGlobalHotKey.h"
#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace almanest {
namespace {

// Registers a hot key through a fake system that remembers the key held, can press it and can
// refuse it. ActiveHotKey gets two callbacks, one for a press and one for an error text, and the
// fixture counts or collects what they deliver. The last test reads the same two settings, switch
// and key, from an INI file.
constexpr int kCtrlAltR = 0x4000 + 0x8000 + 0x52;

class ActiveHotKeyTest : public testing::Test {
protected:
    FakeGlobalHotKey system_;
    int presses_ = 0;
    std::vector<std::string> errors_;
    // Declared last, so the members its callbacks write to exist before it and outlive it.
    ActiveHotKey hotKey_{system_, [this] { ++presses_; },
                         [this](const std::string& text) { errors_.push_back(text); }};
};

TEST_F(ActiveHotKeyTest, RegistersTheConfiguredKey)
{
    hotKey_.Register({true, kCtrlAltR});
    EXPECT_EQ(system_.registeredShortCut(), scCtrl | scAlt | 'R');
    system_.Press(scCtrl | scAlt | 'R');
    EXPECT_EQ(presses_, 1);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ActiveHotKeyTest, RegisteringAgainReplacesTheFormerKey)
{
    hotKey_.Register({true, kCtrlAltR});
    hotKey_.Register({true, 0x4000 + 0x70});
    EXPECT_EQ(system_.registeredShortCut(), scCtrl | 0x70);
    // The former key has to be dead after the change, not merely joined by the new one.
    system_.Press(scCtrl | scAlt | 'R');
    EXPECT_EQ(presses_, 0);
}

TEST_F(ActiveHotKeyTest, ARefusedKeyIsReportedAndLeavesNoKey)
{
    system_.HoldElsewhere(scCtrl | scAlt | 'R');
    hotKey_.Register({true, kCtrlAltR});
    EXPECT_FALSE(hotKey_.IsRegistered());
    EXPECT_EQ(errors_, std::vector<std::string>{"热键： 'Ctrl+Alt+R' 冲突！请重新设置热键"});
}

TEST_F(ActiveHotKeyTest, KeyZeroReleasesWithoutRegistering)
{
    hotKey_.Register({true, kCtrlAltR});
    // Switched on with key 0 drops the former key and is no error.
    hotKey_.Register({true, 0});
    EXPECT_FALSE(hotKey_.IsRegistered());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ActiveHotKeyTest, SwitchedOffLeavesTheKeyToTheCaller)
{
    hotKey_.Register({true, kCtrlAltR});
    // Switched off, Register does nothing at all: the new key is ignored and the old one stays
    // until the caller unregisters it.
    hotKey_.Register({false, 0x4000 + 0x70});
    EXPECT_EQ(system_.registeredShortCut(), scCtrl | scAlt | 'R');
    hotKey_.Unregister();
    EXPECT_FALSE(hotKey_.IsRegistered());
}

TEST(ReadHotKeySettings, ReadsTheSystemSection)
{
    const test::ScratchDir folder;
    const std::string file = (folder / "Setting.ini").string();
    // 49234 is 16384 + 32768 + 82, the decimal form of kCtrlAltR. The first key name is in lower
    // case because names match without regard to case.
    std::ofstream(file) << "[System]\r\nuseactivehotkey=1\r\nActiveAppHotKey=49234\r\n";
    const HotKeySettings settings = ReadHotKeySettings(file);
    EXPECT_TRUE(settings.useActiveHotKey);
    EXPECT_EQ(settings.activeAppHotKey, kCtrlAltR);

    const HotKeySettings missing = ReadHotKeySettings((folder / "none.ini").string());
    EXPECT_FALSE(missing.useActiveHotKey);
    EXPECT_EQ(missing.activeAppHotKey, 0);
}

} // namespace
} // namespace almanest
