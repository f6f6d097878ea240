// The settings dialog of the floating pop-up action: custom note, skin picture with its preview, show
// position, opacity, auto-close and the colour scheme of the balloon.
#include "ui/actionsettings/ActionConfigFloatingPopup.h"

#include "store/accounts/SessionPaths.h"
#include "ui/popups/FloatingPopupImage.h"
#include "ui/widgets/ChooserDialogs.h"
#include "ui/widgets/Graphics.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdint>

namespace almanest {

namespace {

// Edits the floating pop-up's note, skin, position, opacity, closing and colours. The four
// swatches share colors_, which is what gets saved; the scheme combo box is a way to fill them.
// Picking a scheme runs ApplyScheme, while clicking a swatch goes through ChooseSwatchColor to
// SetSwatchColor, which sets the combo box in turn. The constructor gives the colours and controls
// their start state before Load lays the params over them.
struct ColorScheme {
    const char* caption;
    std::uint32_t font, background, frame, hotFont; // $00BBGGRR; system colours $FF0000nn
};

constexpr std::uint32_t kWindowText = 0xFF000008;
constexpr std::uint32_t kInfoBk = 0xFF000018;
constexpr std::uint32_t kWindowFrame = 0xFF000006;

// The combo box index leads into this table. The first entry must stay the default, which Params
// does not write out, and kCustomScheme must point to the "自定义..." entry, whose zeros ApplyScheme
// does not use. Blue is the high byte: 0x00FFCC99 is red 0x99, green 0xCC, blue 0xFF.
constexpr ColorScheme kSchemes[] = {
    {"默认方案", kWindowText, kInfoBk, kWindowFrame, 0x00800000},
    {"自定义...", 0, 0, 0, 0},
    {"淡绿", 0x00336600, 0x00CCFFCC, 0x0033CC00, 0x00000000},
    {"天蓝", 0x00990000, 0x00FFCC99, 0x00FF3300, 0x00000000},
    {"土黄", 0x00003366, 0x0099CCFF, 0x000066CC, 0x00000000},
    {"紫色", 0x00800000, 0x00FFCCFF, 0x00FF0099, 0x00000000},
    {"红色", 0x00000066, 0x009999FF, 0x00000099, 0x00000000},
    {"普蓝", 0x00800000, 0x00FFCC99, 0x00FF3300, 0x00000000},
    {"深蓝", 0x00FFFFFF, 0x00FF6633, 0x00800000, 0x00800000},
};

// These three arrays, colors_ and swatches_ share one index order: font, hot font, background,
// frame. ColorScheme lists its fields in another order, so ApplyScheme has to rearrange them.
constexpr const char* kSwatchKeys[] = {"FontColor", "HotFontColor", "BackgroundColor", "FrameColor"};
constexpr const char* kSwatchCaptions[] = {"字体", "激活字体", "背景", "边框"};
constexpr const char* kSwatchNames[] = {"shpFont", "shpHotFont", "shpBackground", "shpFrame"};

QColor SchemeColor(std::uint32_t value)
{
    return ColorFromValue(value, Qt::black);
}

// The colour of a text; nothing when the text names no colour.
std::optional<QColor> ReadColor(const std::string& text)
{
    // A text can fail by exception or by giving back the invalid fallback colour; both become
    // nothing, so callers need a single check.
    try {
        const QColor color = StringToColorEx(text, QColor());
        if (color.isValid())
            return color;
    } catch (const ColorConversionError&) {
    }
    return std::nullopt;
}

} // namespace

TFrmActCfg_Win_Flat::TFrmActCfg_Win_Flat(const std::string& params, QWidget* owner,
                                         const std::filesystem::path& resFolder)
    : ActionConfigDialog("浮动窗口设置", owner),
      skinFolder_((resFolder.empty() ? std::filesystem::path(g_ResPath) : resFolder) / "Action_Win_Flat"),
      note_(new CustomNoteRow(this)), cbbSkins_(new QComboBox(this)), imgSkin_(new QLabel(this)),
      showPos_(new ShowPosRow(this)), blend_(new BlendRow(20, this)),
      autoClose_(new AutoCloseRow("不自动关闭窗口", true, this)), cbbColorProject_(new QComboBox(this))
{
    cbbSkins_->setObjectName("cbbSkins");
    imgSkin_->setObjectName("imgSkin");
    cbbColorProject_->setObjectName("cbbColorProject");
    // Extensions are kept because three picture formats are listed and the item must lead back to
    // its file. The signal is connected afterwards, so filling the list loads no preview.
    FillSkinCombo(*cbbSkins_, FindSkinItems(skinFolder_, {".bmp", ".gif", ".png"}, true), {});
    imgSkin_->setMinimumSize(64, 64);
    imgSkin_->setAlignment(Qt::AlignCenter);
    connect(cbbSkins_, &QComboBox::currentIndexChanged, this, &TFrmActCfg_Win_Flat::ShowSkinPreview);

    for (const ColorScheme& scheme : kSchemes)
        cbbColorProject_->addItem(scheme.caption);
    auto* swatchLine = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* swatch = new QToolButton(this);
        swatch->setObjectName(kSwatchNames[i]);
        swatch->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        swatch->setText(kSwatchCaptions[i]);
        connect(swatch, &QToolButton::clicked, this,
                [this, i] { ChooseSwatchColor(static_cast<Swatch>(i)); });
        swatches_[i] = swatch;
        swatchLine->addWidget(swatch);
    }
    // Must be set before the ShowSwatch calls below, which paint the icons from colors_.
    colors_ = {StringToColorDef("clWindowText", Qt::black), QColor(Qt::blue),
               StringToColorDef("clInfoBk", Qt::white), StringToColorDef("clWindowFrame", Qt::black)};
    for (int i = 0; i < 4; ++i)
        ShowSwatch(static_cast<Swatch>(i));
    // activated fires only when the user picks an entry. The setCurrentIndex calls in LoadColors
    // and SetSwatchColor therefore do not run ApplyScheme, which could replace colours just set.
    connect(cbbColorProject_, &QComboBox::activated, this, &TFrmActCfg_Win_Flat::ApplyScheme);

    auto* skinRow = new QFormLayout;
    skinRow->addRow("皮肤列表：", cbbSkins_);
    skinRow->addRow("皮肤预览:", imgSkin_);
    auto* blendBox = new QGroupBox(this);
    (new QVBoxLayout(blendBox))->addWidget(blend_);
    auto* closeBox = new QGroupBox("自动关闭窗口：", this);
    (new QVBoxLayout(closeBox))->addWidget(autoClose_);
    auto* colorBox = new QFormLayout;
    colorBox->addRow("提示窗口颜色：", cbbColorProject_);
    colorBox->addRow(swatchLine);

    Body()->addWidget(note_);
    Body()->addLayout(skinRow);
    Body()->addWidget(showPos_);
    Body()->addWidget(blendBox);
    Body()->addWidget(closeBox);
    Body()->addLayout(colorBox);
    resize(451, 395);
    Load(params);
}

void TFrmActCfg_Win_Flat::Load(std::string_view params)
{
    note_->Load(params);
    // A skin that is missing from the folder gives -1: nothing is selected, and Params then leaves
    // SkinFileName out.
    cbbSkins_->setCurrentIndex(
        cbbSkins_->findText(QString::fromStdString(ParamText(params, "SkinFileName")), Qt::MatchFixedString));
    showPos_->Load(params);
    blend_->Load(params);
    autoClose_->Load(params);
    LoadColors(params);
}

void TFrmActCfg_Win_Flat::LoadColors(std::string_view params)
{
    // Compared exactly, letter case included; anything else keeps the default scheme and the start
    // colours.
    if (ParamText(params, "ColorProject") != "Custom")
        return;
    cbbColorProject_->setCurrentIndex(kCustomScheme);
    // A colour that does not read stops the reading: the swatches after it keep their colours.
    for (int i = 0; i < 4; ++i) {
        const std::optional<QColor> color = ReadColor(ParamText(params, kSwatchKeys[i]));
        if (!color)
            return;
        colors_[i] = *color;
        ShowSwatch(static_cast<Swatch>(i));
    }
}

std::string TFrmActCfg_Win_Flat::Params() const
{
    ParamsBuilder params;
    note_->Write(params);
    if (cbbSkins_->currentIndex() >= 0)
        params.Add("SkinFileName", cbbSkins_->currentText().toStdString());
    showPos_->Write(params);
    blend_->Write(params);
    autoClose_->Write(params);
    // A ready-made scheme is saved as its four colours under "Custom", not by name, so choosing
    // "淡绿" shows as "自定义..." when the dialog is opened again.
    if (cbbColorProject_->currentIndex() > 0) {
        params.Add("ColorProject", "Custom");
        for (int i = 0; i < 4; ++i)
            params.Add(kSwatchKeys[i], ColorToString(colors_[i]));
    }
    return params.Text();
}

void TFrmActCfg_Win_Flat::ShowSkinPreview()
{
    // The picture as the floating window shows it, its see-through colour made transparent.
    QString item = cbbSkins_->currentText();
    // Items carry backslashes, which are separators only on Windows, so Blue\A.png is turned into
    // Blue/A.png before it is joined to the folder. With no selection the text is empty and the
    // preview is cleared.
    imgSkin_->setPixmap(item.isEmpty() ? QPixmap()
                                       : QPixmap::fromImage(LoadFlatSkin(
                                             skinFolder_ / item.replace('\\', '/').toStdString())));
}

void TFrmActCfg_Win_Flat::ApplyScheme(int index)
{
    // Choosing "自定义..." keeps the current colours as the starting point for changes.
    if (index < 0 || index == kCustomScheme)
        return;
    const ColorScheme& scheme = kSchemes[index];
    colors_ = {SchemeColor(scheme.font), SchemeColor(scheme.hotFont), SchemeColor(scheme.background),
               SchemeColor(scheme.frame)};
    for (int i = 0; i < 4; ++i)
        ShowSwatch(static_cast<Swatch>(i));
}

void TFrmActCfg_Win_Flat::SetSwatchColor(Swatch swatch, const QColor& color)
{
    // Stored first, because both ShowSwatch and the comparison with the default scheme read
    // colors_.
    colors_[swatch] = color;
    ShowSwatch(swatch);
    const ColorScheme& standard = kSchemes[0];
    const bool isDefault = colors_[Font] == SchemeColor(standard.font) &&
                           colors_[Background] == SchemeColor(standard.background) &&
                           colors_[Frame] == SchemeColor(standard.frame);
    cbbColorProject_->setCurrentIndex(isDefault ? 0 : kCustomScheme);
}

void TFrmActCfg_Win_Flat::ShowSwatch(Swatch swatch)
{
    QPixmap sample(32, 16);
    sample.fill(colors_[swatch]);
    swatches_[swatch]->setIcon(QIcon(sample));
}

void TFrmActCfg_Win_Flat::ChooseSwatchColor(Swatch swatch)
{
    // When no colour comes back, the swatch and the chosen scheme stay as they are.
    if (const std::optional<QColor> color = ChooseColor(colors_[swatch], this))
        SetSwatchColor(swatch, *color);
}

bool ConfigureWinFlat(QWidget* parent, std::string& params)
{
    // Passes no resource folder, so the dialog is built with its constructor's default for it.
    return RunSettingsDialog<TFrmActCfg_Win_Flat>(params, parent);
}

} // namespace almanest
