// The settings dialog of the magic emoticon pop-up action: the animated picture, the window size and the
// display time, with a test button that plays the picture.
#pragma once

#include "ui/actionsettings/ActionConfigControls.h"
#include "ui/actionsettings/ActionConfigDialog.h"

class QPushButton;

namespace almanest {

struct PopupContext;

class TFrmActCfg_Win_MagicFlash final : public ActionConfigDialog {
    Q_OBJECT

public:
    // Without `popups` there is no test button. The pictures are listed from "Action_Win_MagicFlash" under
    // `resFolder` (the program's Res folder when empty).
    explicit TFrmActCfg_Win_MagicFlash(const std::string& params, QWidget* owner = nullptr,
                                       PopupContext* popups = nullptr,
                                       const std::filesystem::path& resFolder = {});
    std::string Params() const override;

    // OK only with a picture chosen; otherwise "请选择皮肤！" and the dialog stays open.
    void accept() override;

    QComboBox* cbbSkins() const { return cbbSkins_; }
    QSpinBox* seWidth() const { return seWidth_; }
    QSpinBox* seHeight() const { return seHeight_; }
    QSpinBox* seDelayTimes() const { return seDelayTimes_; }
    QPushButton* btnTest() const { return btnTest_; }

private:
    void Load(std::string_view params);
    void ReadPictureSetup();
    void ShowTestWindow();

    std::filesystem::path skinFolder_;
    PopupContext* popups_;
    QComboBox* cbbSkins_;
    QSpinBox* seWidth_;
    QSpinBox* seHeight_;
    QSpinBox* seDelayTimes_;
    QPushButton* btnTest_ = nullptr;
};

bool ConfigureWinMagicFlash(QWidget* parent, std::string& params, PopupContext* popups);

} // namespace almanest
