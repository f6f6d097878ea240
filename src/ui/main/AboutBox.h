// The about box ("关于..."): the program's own picture, its version, a mail link, a home-page link and a
// footer that brings the main window forward.
#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;

namespace almanest {

inline constexpr char kSupportMail[] = "mailto:almanest@users.noreply.almanest.example";
inline constexpr char kHomePage[] = "https://almanest.example/";

// The about box's picture: a calendar leaf drawn by the program.
QPixmap AboutPicture();

class TFrmAbout : public QDialog {
    Q_OBJECT

public:
    // Opens an address in the desktop's program for it.
    using UrlOpener = std::function<void(const QUrl&)>;

    explicit TFrmAbout(QWidget* owner = nullptr);

    void SetUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }
    QLabel* lblVersion() const { return lblVersion_; }
    QLabel* lblMail() const { return lblMail_; }
    QLabel* lblHomePage() const { return lblHomePage_; }
    QLabel* lblFooter() const { return lblFooter_; }

signals:
    // The footer was clicked: the owner shows the main window.
    void showMainWindowRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblVersion_;
    QLabel* lblMail_;
    QLabel* lblHomePage_;
    QLabel* lblFooter_;
    UrlOpener openUrl_;
};

// Shows the about box window-modally.
void ShowAbout(QWidget* owner);

} // namespace almanest
