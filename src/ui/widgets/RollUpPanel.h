// A panel under a caption bar whose click rolls the panel's content up (hidden) and down (shown) again; the
// caption says what the panel shows in each state.
#pragma once

#include <QString>
#include <QWidget>

class QToolButton;

namespace almanest {

class RollUpPanel : public QWidget {
    Q_OBJECT

public:
    // The caption bar reads `caption` until the first roll, then `rolledUpCaption` or `rolledDownCaption`.
    RollUpPanel(const QString& caption, const QString& rolledUpCaption, const QString& rolledDownCaption,
                QWidget* parent = nullptr);

    // The content shown below the caption bar; the panel takes it over.
    void SetContent(QWidget* content);
    void SetRolledUp(bool rolledUp);
    bool IsRolledUp() const;
    QToolButton* CaptionBar() const { return captionBar_; }

private:
    QToolButton* captionBar_;
    QWidget* content_ = nullptr;
    QString rolledUpCaption_;
    QString rolledDownCaption_;
};

} // namespace almanest
