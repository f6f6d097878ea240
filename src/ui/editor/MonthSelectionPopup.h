// The month selection pop-up of a monthly reminder: twelve check boxes under the editor's "月份选择" button,
// written back into the reminder's month mask when the pop-up is left.
#pragma once

#include <QFrame>
#include <array>
#include <functional>
#include <string>

class QAbstractButton;
class QCheckBox;

namespace almanest {

class MonthMask;

class TFrmSelectMonth : public QFrame {
    Q_OBJECT

public:
    using MaskWriter = std::function<void(const std::string& mask)>;

    explicit TFrmSelectMonth(QAbstractButton* owner);

    // Shows the boxes of a mask under the owning button; when the pop-up is left, the writer gets the mask
    // with its twelve characters written from the boxes.
    void ShowFor(const std::string& mask, MaskWriter writer);

    QCheckBox* MonthBox(int month) const { return boxes_.at(month - 1); }
    // Whether the pop-up has been left since it was last shown.
    bool Accepted() const { return accepted_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    MonthMask CheckedMonths() const;
    void ShowMonths(const MonthMask& months);

    QAbstractButton* owner_;
    std::array<QCheckBox*, 12> boxes_{};
    std::string mask_;
    MaskWriter writer_;
    bool accepted_ = false;
};

// Shows the month pop-up of a button: one pop-up per button, made at the first press and kept until the
// button's form is gone. Returns the pop-up.
TFrmSelectMonth* ShowSelectMonth(QAbstractButton* button, const std::string& mask,
                                 TFrmSelectMonth::MaskWriter writer);

} // namespace almanest
