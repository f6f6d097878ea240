// The about box.
#include "ui/main/AboutBox.h"

#include "AlmanestVersion.h"
#include "ui/widgets/ToolBarImages.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace almanest {

// Draws the calendar picture and builds the dialog that shows it above the version, links and
// footer. The three clickable texts are plain labels without a click signal, so the dialog
// installs itself as their event filter and reacts to mouse releases. Link clicks go through
// openUrl_, which can be replaced, while a footer click only emits a signal for the owner to act
// on.
QPixmap AboutPicture()
{
    QPixmap picture(96, 96);
    // A new pixmap has undefined content, so it is cleared before drawing; the corners outside the
    // leaf stay transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x20, 0x20), 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(8, 12, 80, 76), 8, 8);
    // The red header is painted over the top of the white leaf. It covers y 12 to 34, and the
    // character's box starts at 36, just below it.
    painter.setBrush(QColor(0xc0, 0x30, 0x30));
    painter.drawRoundedRect(QRectF(8, 12, 80, 22), 8, 8);
    painter.setPen(QColor(0xc0, 0x30, 0x30));
    QFont font = painter.font();
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(8, 36, 80, 50), Qt::AlignCenter, QStringLiteral("历"));
    return picture;
}

TFrmAbout::TFrmAbout(QWidget* owner)
    : QDialog(owner), lblVersion_(new QLabel(QStringLiteral("Ver ") + QLatin1String(kAlmanestVersion), this)),
      lblMail_(new QLabel(QStringLiteral("给我们发邮件"), this)),
      lblHomePage_(new QLabel(QStringLiteral("访问主页"), this)),
      lblFooter_(new QLabel(QStringLiteral("Almanest 万年历提醒簿 — Linux 版"), this)),
      openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    setWindowTitle(QStringLiteral("关于..."));
    // Set before the dialog is shown, since Qt does not apply a modality change to a visible
    // window.
    setWindowModality(Qt::WindowModal);
    auto* picture = new QLabel(this);
    picture->setPixmap(AboutPicture());
    picture->setAlignment(Qt::AlignCenter);
    lblMail_->setToolTip(QString::fromLatin1(kSupportMail));
    lblHomePage_->setToolTip(QString::fromLatin1(kHomePage));
    // All three labels need the filter to respond to clicks, but only the first two are underlined
    // as links.
    for (QLabel* link : {lblMail_, lblHomePage_, lblFooter_}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    for (QLabel* link : {lblMail_, lblHomePage_}) {
        QFont underlined = link->font();
        underlined.setUnderline(true);
        link->setFont(underlined);
    }
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    SetToolBarGlyph(ok, toolbar_image::kOk);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(lblVersion_, 0, Qt::AlignCenter);
    layout->addWidget(lblMail_, 0, Qt::AlignCenter);
    layout->addWidget(lblHomePage_, 0, Qt::AlignCenter);
    layout->addWidget(lblFooter_, 0, Qt::AlignCenter);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease) {
        return QDialog::eventFilter(watched, event);
    }
    if (watched == lblMail_) {
        openUrl_(QUrl(QString::fromLatin1(kSupportMail)));
    } else if (watched == lblHomePage_) {
        openUrl_(QUrl(QString::fromLatin1(kHomePage)));
    } else if (watched == lblFooter_) {
        emit showMainWindowRequested();
    }
    // A handled click is still passed on, so the label gets its normal event processing too.
    return QDialog::eventFilter(watched, event);
}

void ShowAbout(QWidget* owner)
{
    TFrmAbout about(owner);
    about.exec();
}

} // namespace almanest
