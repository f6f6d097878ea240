// The settings dialog of the message pop-up action: custom note, opacity, auto-close, how the window
// appears and its skin.
#pragma once

#include "ui/actionsettings/ActionConfigControls.h"

namespace almanest {

class TFrmActCfg_Win_MSG : public QDialog {
    Q_OBJECT

public:
    // Skins are listed from the folder "Action_Win_Msg" under `resFolder` (the program's Res folder).
    explicit TFrmActCfg_Win_MSG(QWidget* parent = nullptr, const std::filesystem::path& resFolder = {});
    void LoadParams(std::string_view params);
    std::string GetParams() const;

    CustomNoteRow* noteRow() const { return note_; }
    AutoCloseRow* autoCloseRow() const { return autoClose_; }
    QComboBox* cbbFadeKind() const { return cbbFadeKind_; }
    QComboBox* cbbSkins() const { return cbbSkins_; }

private:
    std::filesystem::path skinFolder_;
    CustomNoteRow* note_;
    BlendRow* blend_;
    AutoCloseRow* autoClose_;
    QComboBox* cbbFadeKind_;
    QComboBox* cbbSkins_;
};

bool ConfigureWinMsg(QWidget* parent, std::string& params);

} // namespace almanest
