// The settings dialog of the default pop-up action: a custom rich-text note, opacity and auto-close.
#pragma once

#include "ui/actionsettings/ActionConfigControls.h"
#include "ui/actionsettings/ActionConfigDialog.h"

// Declares a dialog whose controls are filled from the params at construction and read back by
// Params(), plus the function that runs it for a given parent window.
class QTextEdit;

namespace almanest {

class TFrmActCfg_Win_Default final : public ActionConfigDialog {
    Q_OBJECT

public:
    explicit TFrmActCfg_Win_Default(const std::string& params, QWidget* owner = nullptr);
    std::string Params() const override;

    QCheckBox* chkCustomNote() const { return chkCustomNote_; }
    QTextEdit* redtNote() const { return redtNote_; }
    AutoCloseRow* autoCloseRow() const { return autoClose_; }
    BlendRow* blendRow() const { return blend_; }

private:
    void Load(std::string_view params);

    QCheckBox* chkCustomNote_;
    QTextEdit* redtNote_;
    // Holds the format bar and the editor, so that both show and hide together with the check box.
    QWidget* notePanel_;
    BlendRow* blend_;
    AutoCloseRow* autoClose_;
};

bool ConfigureWinDefault(QWidget* parent, std::string& params);

} // namespace almanest
