// Moving through the pages of a wizard: one page back or on, and which way is open from the current page.
#pragma once

namespace almanest {

class WizardNavigation {
public:
    explicit WizardNavigation(int pageCount) : pageCount_(pageCount) {}

    int PageIndex() const { return pageIndex_; }
    bool CanGoBack() const { return pageIndex_ > 0; }
    bool CanGoOn() const { return pageIndex_ + 1 < pageCount_; }

    // Each returns whether the page changed.
    bool Back();
    bool Next();

private:
    int pageCount_;
    int pageIndex_ = 0;
};

} // namespace almanest
