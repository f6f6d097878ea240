// Tests of the window that dialogs opened on behalf of a view belong to.
#include "ui/services/DialogOwner.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace almanest {
namespace {

TEST(DialogOwnerScopeTest, TheInnermostOpenScopeNamesTheOwner)
{
    QWidget fallback;
    QWidget outer;
    QWidget inner;
    // With no scope open, the caller's fallback is the owner.
    EXPECT_EQ(DialogOwnerScope::Current(&fallback), &fallback);
    {
        const DialogOwnerScope outerScope(outer);
        {
            const DialogOwnerScope innerScope(inner);
            EXPECT_EQ(DialogOwnerScope::Current(&fallback), &inner);
        }
        EXPECT_EQ(DialogOwnerScope::Current(&fallback), &outer);
    }
    // Both scopes have ended, so even a null fallback comes back unchanged.
    EXPECT_EQ(DialogOwnerScope::Current(nullptr), nullptr);
}

TEST(DialogOwnerScopeTest, AWindowThatIsGoneNamesNoOwner)
{
    QWidget fallback;
    auto window = std::make_unique<QWidget>();
    const DialogOwnerScope scope(*window);
    // The window dies while its scope is still open. Current must notice this and return the
    // fallback, not a dangling pointer.
    window.reset();
    EXPECT_EQ(DialogOwnerScope::Current(&fallback), &fallback);
}

} // namespace
} // namespace almanest
