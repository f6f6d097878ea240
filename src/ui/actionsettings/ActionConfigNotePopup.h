// The settings dialog of the note pop-up action: custom note, opacity, auto-close, skin with a preview,
// window state and show position, with a test button that shows the note window.
#pragma once

#include "ui/actionsettings/ActionConfigControls.h"
#include "ui/actionsettings/ActionConfigDialog.h"

class QLabel;
class QPushButton;

namespace almanest {

struct PopupContext;

class TFrmActCfg_Win_Note final : public ActionConfigDialog {
    Q_OBJECT

public:
    // Without `popups` there is no test button. Skins are listed from "Action_Win_Note" under `resFolder`
    // (the program's Res folder when empty).
    explicit TFrmActCfg_Win_Note(const std::string& params, QWidget* owner = nullptr,
                                 PopupContext* popups = nullptr, const std::filesystem::path& resFolder = {});
    std::string Params() const override;

    CustomNoteRow* noteRow() const { return note_; }
    AutoCloseRow* autoCloseRow() const { return autoClose_; }
    ShowPosRow* showPosRow() const { return showPos_; }
    QComboBox* cbbSkins() const { return cbbSkins_; }
    QLabel* imgSkin() const { return imgSkin_; }
    QComboBox* cbbFormState() const { return cbbFormState_; }
    QPushButton* btnTest() const { return btnTest_; }

private:
    void Load(std::string_view params);
    void ShowTestWindow();
    void ShowSkinPreview();

    PopupContext* popups_;
    std::filesystem::path skinFolder_;
    CustomNoteRow* note_;
    BlendRow* blend_;
    AutoCloseRow* autoClose_;
    QComboBox* cbbSkins_;
    QLabel* imgSkin_;
    QComboBox* cbbFormState_;
    ShowPosRow* showPos_;
    QPushButton* btnTest_ = nullptr;
};

bool ConfigureWinNote(QWidget* parent, std::string& params, PopupContext* popups);

} // namespace almanest
