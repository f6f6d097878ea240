// The settings dialog of the MSN pop-up action: custom note, opacity and auto-close.
#pragma once

#include "ui/actionsettings/ActionConfigControls.h"
#include "ui/actionsettings/ActionConfigDialog.h"

namespace almanest {

class TFrmActCfg_Win_MSN final : public ActionConfigDialog {
    Q_OBJECT

public:
    explicit TFrmActCfg_Win_MSN(const std::string& params, QWidget* owner = nullptr);
    std::string Params() const override;

    CustomNoteRow* noteRow() const { return note_; }
    BlendRow* blendRow() const { return blend_; }
    AutoCloseRow* autoCloseRow() const { return autoClose_; }

private:
    CustomNoteRow* note_;
    BlendRow* blend_;
    AutoCloseRow* autoClose_;
};

// Edits the params of an MSN pop-up action; true (and the new params) on OK.
bool ConfigureWinMsn(QWidget* parent, std::string& params);

} // namespace almanest
