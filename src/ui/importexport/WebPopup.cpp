// A small separate window that shows one web page (the main window's web transfer commands open their
// pages in it): the page is fetched in the background and shown as plain or simple rich text. No script
// runs and nothing the page refers to (pictures, style sheets) is fetched; a clicked link to an http or
// https address opens in the desktop's browser.
#include "ui/importexport/WebPopup.h"

#include "platform/processes/DesktopUrlOpener.h"

#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace almanest {
namespace {

// A document that loads no resource: pictures and style sheets a page names stay unloaded, whether they
// are on the web or local files.
class OfflineDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

bool IsHtml(const TWebPage& page)
{
    const QString contentType = QString::fromStdString(page.contentType);
    if (!contentType.isEmpty()) {
        return contentType.contains(QLatin1String("html"), Qt::CaseInsensitive);
    }
    return Qt::mightBeRichText(QString::fromStdString(page.text));
}

bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

TWebPopupWindow::TWebPopupWindow(std::string address, UrlOpener openLink, QWidget* owner)
    : QWidget(owner, Qt::Window), address_(std::move(address)), openLink_(std::move(openLink)),
      browser_(new QTextBrowser(this))
{
    browser_->setDocument(new OfflineDocument(browser_));
    setWindowTitle(QString::fromStdString(address_));
    resize(kWebPopupWidth, kWebPopupHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setPlainText(QStringLiteral("正在打开网页：%1").arg(QString::fromStdString(address_)));
    connect(browser_, &QTextBrowser::anchorClicked, this, &TWebPopupWindow::FollowLink);

    fetcher_ = std::thread([this] {
        std::optional<TWebPage> page = FetchWebPage(address_, &cancel_);
        QMetaObject::invokeMethod(
            this, [this, page = std::move(page)] { ShowPage(page); }, Qt::QueuedConnection);
    });
}

TWebPopupWindow::~TWebPopupWindow()
{
    cancel_ = true;
    fetcher_.join();
}

void TWebPopupWindow::ShowPage(const std::optional<TWebPage>& page)
{
    const QString address = QString::fromStdString(address_);
    if (!page) {
        browser_->setPlainText(QStringLiteral("无法打开网页：%1").arg(address));
    } else if (IsHtml(*page)) {
        browser_->document()->setBaseUrl(QUrl(address));
        browser_->setHtml(QString::fromStdString(page->text));
        const QString title = browser_->document()->metaInformation(QTextDocument::DocumentTitle).trimmed();
        if (!title.isEmpty()) {
            setWindowTitle(title);
        }
    } else {
        browser_->setPlainText(QString::fromStdString(page->text));
    }
    finished_ = true;
    emit pageShown(page.has_value());
}

void TWebPopupWindow::FollowLink(const QUrl& link)
{
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        browser_->scrollToAnchor(link.fragment());
        return;
    }
    const QUrl target = QUrl(QString::fromStdString(address_)).resolved(link);
    if (IsWebAddress(target) && openLink_) {
        openLink_(target.toString(QUrl::FullyEncoded).toStdString());
    }
}

TWebPopupWindow* OpenUrlInPopup(const std::string& address, QWidget* owner, UrlOpener openLink)
{
    auto* window =
        new TWebPopupWindow(address, openLink ? std::move(openLink) : UrlOpener(&OpenUrlOnDesktop), owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

} // namespace almanest
