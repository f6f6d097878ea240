// The settings dialog of the message pop-up action: custom note, opacity, auto-close, how the window
// appears and its skin with a preview.
#pragma once

#include "ui/actionsettings/ActionConfigControls.h"
#include "ui/actionsettings/ActionConfigDialog.h"

class QLabel;

namespace almanest {

class TFrmActCfg_Win_MSG final : public ActionConfigDialog {
    Q_OBJECT

public:
    // Skins are listed from the folder "Action_Win_Msg" under `resFolder` (the program's Res folder).
    explicit TFrmActCfg_Win_MSG(const std::string& params, QWidget* owner = nullptr,
                                const std::filesystem::path& resFolder = {});
    std::string Params() const override;

    CustomNoteRow* noteRow() const { return note_; }
    AutoCloseRow* autoCloseRow() const { return autoClose_; }
    QComboBox* cbbFadeKind() const { return cbbFadeKind_; }
    QComboBox* cbbSkins() const { return cbbSkins_; }
    QLabel* imgSkin() const { return imgSkin_; }

private:
    void Load(std::string_view params);
    void ShowSkinPreview();

    std::filesystem::path skinFolder_;
    CustomNoteRow* note_;
    BlendRow* blend_;
    AutoCloseRow* autoClose_;
    QComboBox* cbbFadeKind_;
    QComboBox* cbbSkins_;
    QLabel* imgSkin_;
};

bool ConfigureWinMsg(QWidget* parent, std::string& params);

} // namespace almanest
