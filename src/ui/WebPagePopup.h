// A small window (470 × 410) showing a page of the maker's web service, fetched through the program's HTTP
// routines (http and https only). Its links and the button "在浏览器中打开" hand http and https addresses to
// the desktop's browser, where the service's forms work.
#pragma once

#include "foundation/lkInternet.h"

#include <QWidget>
#include <string>

class QPushButton;
class QTextBrowser;

namespace almanest {

class TWebPagePopup : public QWidget {
    Q_OBJECT

public:
    // A window owned by `parent` (deleted with it, or when closed) showing the page text of `url`.
    TWebPagePopup(const std::string& url, const std::string& pageText, UrlOpener opener, QWidget* parent);

    const std::string& Url() const { return url_; }
    QTextBrowser* Page() const { return page_; }
    QPushButton* btnBrowser() const { return btnBrowser_; }

private:
    void OpenInBrowser(const std::string& url);

    std::string url_;
    UrlOpener opener_;
    QTextBrowser* page_;
    QPushButton* btnBrowser_;
};

// Fetches the page and shows it in a new pop-up; nullptr when the address is not http or https, or the
// service gave no page within the time limit.
TWebPagePopup* OpenUrlInPopup(const std::string& url, QWidget* parent, UrlOpener opener);

} // namespace almanest
