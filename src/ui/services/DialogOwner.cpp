// The window that dialogs opened on behalf of a view belong to.
#include "ui/services/DialogOwner.h"

namespace almanest {
namespace {

// Windows live on the main thread only, and so do the scopes.
DialogOwnerScope* g_innermost = nullptr;

} // namespace

DialogOwnerScope::DialogOwnerScope(QWidget& window) : window_(&window), outer_(g_innermost)
{
    g_innermost = this;
}

DialogOwnerScope::~DialogOwnerScope()
{
    g_innermost = outer_;
}

QWidget* DialogOwnerScope::Current(QWidget* fallback)
{
    if (g_innermost == nullptr || g_innermost->window_.isNull())
        return fallback;
    return g_innermost->window_;
}

} // namespace almanest
