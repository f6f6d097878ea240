// A small separate window that shows one web page (the main window's web transfer commands open their
// pages in it): the page is fetched in the background and shown as plain or simple rich text. No script
// runs and nothing the page refers to (pictures, style sheets) is fetched; a clicked link to an http or
// https address opens in the desktop's browser.
#pragma once

#include "foundation/net/Connectivity.h"
#include "foundation/net/XmlHttpRequest.h"

#include <QWidget>
#include <atomic>
#include <optional>
#include <string>
#include <thread>

class QTextBrowser;
class QUrl;

namespace almanest {

inline constexpr int kWebPopupWidth = 470;
inline constexpr int kWebPopupHeight = 410;

class TWebPopupWindow final : public QWidget {
    Q_OBJECT
public:
    // Starts fetching `address` at once. `openLink` receives the clicked links (percent-encoded).
    TWebPopupWindow(std::string address, UrlOpener openLink, QWidget* owner = nullptr);
    // Stops a fetch that is still running and waits for it.
    ~TWebPopupWindow() override;

    QTextBrowser* browser() const { return browser_; }
    // Whether the page, or the message that it could not be had, is shown.
    bool finished() const { return finished_; }

signals:
    void pageShown(bool fetched);

private:
    void ShowPage(const std::optional<TWebPage>& page);
    void FollowLink(const QUrl& link);

    std::string address_;
    UrlOpener openLink_;
    QTextBrowser* browser_;
    bool finished_ = false;
    std::atomic<bool> cancel_{false};
    std::thread fetcher_;
};

// Opens the address in a new pop-up browser window of 470 × 410 pixels, owned by `owner` (freed with it)
// and deleted when it is closed. Links open through QDesktopServices unless another opener is given.
TWebPopupWindow* OpenUrlInPopup(const std::string& address, QWidget* owner = nullptr,
                                UrlOpener openLink = {});

} // namespace almanest
