// Tests of the window-state routines over a [FormState] section kept in memory.
#include "ui/main/WindowState.h"

#include "support/TestData.h"
#include "ui/main/FakeFormStateStore.h"
#include "ui/main/IniFormStateStore.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Runs SaveFormState and LoadFormState against a store of named integers (Top, Left, Width,
// Height, Maximized) and checks what each one reads, writes or leaves alone. Most tests use a fake
// whose values sit in a map that a test can preset or inspect; the last one goes through an ini
// file in a scratch folder. Two tests save from one widget and load into a fresh one, so the keys
// written must be the keys read.
TEST(LoadFormState, RestoresTheBoundsWhenTheSizeIsKnown)
{
    FakeFormStateStore file;
    file.values = {{"Top", 40}, {"Left", 30}, {"Width", 500}, {"Height", 300}};
    QWidget form;
    LoadFormState(form, file);
    EXPECT_EQ(form.pos(), QPoint(30, 40));
    EXPECT_EQ(form.size(), QSize(500, 300));
    EXPECT_FALSE(form.windowState().testFlag(Qt::WindowMaximized));
}

TEST(LoadFormState, ZeroSizeLeavesTheBoundsButStillMaximizes)
{
    FakeFormStateStore file;
    // A zero width and height count as no known size, so the Top and Left beside them are ignored
    // too. Maximized is judged on its own.
    file.values = {{"Top", 40}, {"Left", 30}, {"Width", 0}, {"Height", 0}, {"Maximized", 1}};
    QWidget form;
    form.setGeometry(10, 20, 300, 200);
    const QRect before = form.geometry();
    LoadFormState(form, file);
    EXPECT_EQ(form.geometry(), before);
    EXPECT_TRUE(form.windowState().testFlag(Qt::WindowMaximized));
}

TEST(LoadFormState, DoesNotMaximizeAWindowHiddenAtStartOrWithoutKeys)
{
    FakeFormStateStore file;
    // With Maximized set, it is shownAtStart=false that has to keep the window from being
    // maximized.
    file.values = {{"Maximized", 1}};
    QWidget hidden;
    LoadFormState(hidden, file, /*shownAtStart=*/false);
    EXPECT_FALSE(hidden.windowState().testFlag(Qt::WindowMaximized));

    QWidget untouched;
    untouched.setGeometry(10, 20, 300, 200);
    // An empty store has no keys at all, so the bounds set beforehand must survive the load.
    LoadFormState(untouched, FakeFormStateStore{});
    EXPECT_EQ(untouched.geometry(), QRect(10, 20, 300, 200));
}

TEST(SaveFormState, WritesTheBoundsOfANormalWindow)
{
    FakeFormStateStore file;
    QWidget form;
    form.move(30, 40);
    form.resize(500, 300);
    SaveFormState(form, file);
    const std::map<std::string, int> expected = {
        {"Maximized", 0}, {"Top", 40}, {"Left", 30}, {"Width", 500}, {"Height", 300}};
    EXPECT_EQ(file.values, expected);

    QWidget restored;
    LoadFormState(restored, file);
    EXPECT_EQ(restored.pos(), form.pos());
    EXPECT_EQ(restored.size(), form.size());
}

TEST(SaveFormState, AMaximizedWindowKeepsTheOlderBounds)
{
    FakeFormStateStore file;
    // The old bounds differ from each other, so a swapped or overwritten key shows in the map
    // comparison. The save may change Maximized from 0 to 1 and nothing else.
    file.values = {{"Top", 1}, {"Left", 2}, {"Width", 3}, {"Height", 4}, {"Maximized", 0}};
    QWidget form;
    form.showMaximized();
    SaveFormState(form, file);
    const std::map<std::string, int> expected = {
        {"Top", 1}, {"Left", 2}, {"Width", 3}, {"Height", 4}, {"Maximized", 1}};
    EXPECT_EQ(file.values, expected);
}

TEST(SaveFormState, IgnoresWriteErrors)
{
    FakeFormStateStore file;
    // A failed save must neither throw to the caller nor leave part of the values behind.
    file.failWrites = true;
    QWidget form;
    EXPECT_NO_THROW(SaveFormState(form, file));
    EXPECT_TRUE(file.values.empty());
}

TEST(IniFormStateStore, SavedBoundsComeBackFromTheSettingsFile)
{
    const test::ScratchDir folder;
    IniFormStateStore file((folder / "Setting.ini").string());
    QWidget form;
    form.setGeometry(30, 40, 500, 300);
    SaveFormState(form, file);

    QWidget restored;
    LoadFormState(restored, file);
    EXPECT_EQ(restored.geometry(), form.geometry());
}

} // namespace
} // namespace almanest
