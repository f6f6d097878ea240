// The settings dialog of the default pop-up action: a custom rich-text note, opacity and auto-close.
#pragma once

#include "ui/actionsettings/ActionConfigControls.h"

class QTextEdit;

namespace almanest {

class TFrmActCfg_Win_Default : public QDialog {
    Q_OBJECT

public:
    explicit TFrmActCfg_Win_Default(QWidget* parent = nullptr);
    void LoadParams(std::string_view params);
    std::string GetParams() const;

    QCheckBox* chkCustomNote() const { return chkCustomNote_; }
    QTextEdit* redtNote() const { return redtNote_; }
    AutoCloseRow* autoCloseRow() const { return autoClose_; }
    BlendRow* blendRow() const { return blend_; }

private:
    QCheckBox* chkCustomNote_;
    QTextEdit* redtNote_;
    QWidget* notePanel_;
    BlendRow* blend_;
    AutoCloseRow* autoClose_;
};

bool ConfigureWinDefault(QWidget* parent, std::string& params);

} // namespace almanest
