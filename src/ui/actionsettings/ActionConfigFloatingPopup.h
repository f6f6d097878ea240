// The settings dialog of the floating pop-up action: custom note, skin picture with its preview, show
// position, opacity, auto-close and the colour scheme of the balloon.
#pragma once

#include "ui/actionsettings/ActionConfigControls.h"
#include "ui/actionsettings/ActionConfigDialog.h"

#include <QColor>
#include <array>

class QToolButton;

namespace almanest {

class TFrmActCfg_Win_Flat final : public ActionConfigDialog {
    Q_OBJECT

public:
    enum Swatch { Font, HotFont, Background, Frame };
    static constexpr int kCustomScheme = 1;

    // Skins are the pictures of "Action_Win_Flat" under `resFolder` (the program's Res folder when empty).
    explicit TFrmActCfg_Win_Flat(const std::string& params, QWidget* owner = nullptr,
                                 const std::filesystem::path& resFolder = {});
    std::string Params() const override;

    // As choosing a colour in a swatch's colour dialog: the scheme list then shows the default scheme when
    // font, background and frame are its colours, else "自定义...".
    void SetSwatchColor(Swatch swatch, const QColor& color);
    QColor SwatchColor(Swatch swatch) const { return colors_[swatch]; }

    CustomNoteRow* noteRow() const { return note_; }
    AutoCloseRow* autoCloseRow() const { return autoClose_; }
    ShowPosRow* showPosRow() const { return showPos_; }
    QComboBox* cbbSkins() const { return cbbSkins_; }
    QComboBox* cbbColorProject() const { return cbbColorProject_; }
    QLabel* imgSkin() const { return imgSkin_; }

private:
    void Load(std::string_view params);
    void ShowSkinPreview();
    void ApplyScheme(int index);
    void ShowSwatch(Swatch swatch);
    void ChooseSwatchColor(Swatch swatch);
    void LoadColors(std::string_view params);

    std::filesystem::path skinFolder_;
    CustomNoteRow* note_;
    QComboBox* cbbSkins_;
    QLabel* imgSkin_;
    ShowPosRow* showPos_;
    BlendRow* blend_;
    AutoCloseRow* autoClose_;
    QComboBox* cbbColorProject_;
    std::array<QToolButton*, 4> swatches_{};
    std::array<QColor, 4> colors_;
};

bool ConfigureWinFlat(QWidget* parent, std::string& params);

} // namespace almanest
