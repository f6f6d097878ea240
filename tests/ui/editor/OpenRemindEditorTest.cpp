// Tests of opening the reminder editor by ID.
#include "ui/editor/OpenRemindEditor.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace almanest {
namespace {

// Opens editors through a factory that builds plain widgets carrying a reminder ID, so the lookup
// of an already open editor can be tested without the real one. The ID decides whether a window is
// reused, not the caption, and created_ counts the factory calls to tell reuse from a new window.
class FakeEditor : public QWidget, public IRemindEditorWindow {
public:
    explicit FakeEditor(int32_t id) : id_(id) {}
    int32_t EditedReminderId() const override { return id_; }

private:
    int32_t id_;
};

class OpenRemindEditorTest : public testing::Test {
protected:
    void TearDown() override
    {
        // topLevelWidgets() returns a list of its own, so deleting a window does not disturb the
        // loop.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (dynamic_cast<FakeEditor*>(window) != nullptr) {
                delete window; // editors close with the test, not at the next event loop
            }
        }
    }

    QWidget* Open(int32_t id, const std::string& caption)
    {
        TScheduleInfo info;
        info.ID = id;
        info.Caption = caption;
        return OpenRemindEditor(info, [this](const TScheduleInfo& record) {
            ++created_;
            return new FakeEditor(record.ID);
        });
    }

    int created_ = 0;
};

TEST_F(OpenRemindEditorTest, OpeningTwiceLeavesOneEditorBroughtToTheFront)
{
    QWidget* first = Open(5, "A");
    // Minimized on purpose, so that the second opening has a state to restore.
    first->showMinimized();
    QWidget* second = Open(5, "A");
    EXPECT_EQ(first, second);
    EXPECT_EQ(created_, 1);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(second->windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(OpenRemindEditorTest, RemindersSharingACaptionGetTheirOwnEditors)
{
    QWidget* first = Open(5, "A");
    QWidget* second = Open(6, "A");
    EXPECT_NE(first, second);
    EXPECT_EQ(FindRemindEditor(6), second);
    EXPECT_EQ(FindRemindEditor(0), nullptr);
}

TEST_F(OpenRemindEditorTest, AClosedEditorIsNotReused)
{
    QWidget* first = Open(5, "A");
    // While the closed editor is alive its address cannot be given to the new one, which makes
    // comparing the two pointers meaningful.
    first->setAttribute(Qt::WA_DeleteOnClose, false); // kept for the check below
    first->close();
    QWidget* second = Open(5, "A");
    EXPECT_NE(first, second);
    EXPECT_EQ(created_, 2);
    delete first;
}

} // namespace
} // namespace almanest
