// Moving through the pages of a wizard.
#include "ui/editor/WizardNavigation.h"

namespace almanest {

bool WizardNavigation::Back()
{
    if (!CanGoBack()) {
        return false;
    }
    --pageIndex_;
    return true;
}

bool WizardNavigation::Next()
{
    if (!CanGoOn()) {
        return false;
    }
    ++pageIndex_;
    return true;
}

} // namespace almanest
