// A small window showing a page of the maker's web service.
#include "ui/WebPagePopup.h"

#include "foundation/HttpClient.h"
#include "foundation/uInet.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace almanest {

namespace {

inline constexpr int kPopupWidth = 470;
inline constexpr int kPopupHeight = 410;

// Shows the page's text only: pictures and style sheets it names are never loaded, neither from the
// network nor from local files.
class TextOnlyBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

TWebPagePopup::TWebPagePopup(const std::string& url, const std::string& pageText, UrlOpener opener,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), url_(url), opener_(std::move(opener)), page_(new TextOnlyBrowser(this)),
      btnBrowser_(new QPushButton(QStringLiteral("在浏览器中打开"), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(url_));
    resize(kPopupWidth, kPopupHeight);
    // No link is followed inside the window.
    page_->setOpenLinks(false);
    page_->setOpenExternalLinks(false);
    page_->setHtml(QString::fromStdString(pageText));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(page_);
    layout->addWidget(btnBrowser_, 0, Qt::AlignRight);
    connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        OpenInBrowser(QUrl(QString::fromStdString(url_)).resolved(link).toString().toStdString());
    });
    connect(btnBrowser_, &QPushButton::clicked, this, [this] { OpenInBrowser(url_); });
}

void TWebPagePopup::OpenInBrowser(const std::string& url)
{
    if (IsHttpUrl(url) && opener_) {
        opener_(url);
    }
}

TWebPagePopup* OpenUrlInPopup(const std::string& url, QWidget* parent, UrlOpener opener)
{
    if (!IsHttpUrl(url)) {
        return nullptr;
    }
    const std::string page = GetIDHTTPStr(url);
    if (page.empty()) {
        return nullptr;
    }
    auto* popup = new TWebPagePopup(url, page, std::move(opener), parent);
    popup->show();
    return popup;
}

} // namespace almanest
