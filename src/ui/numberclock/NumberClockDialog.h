// The number clock's settings dialog "数字时钟设置": skin, digit style, random choice of both, stay-on-top,
// position saving, mouse penetration, desktop embedding and opacity, with a preview at the current time.
// OK and Apply write NumberClock.ini and make a running clock reload it.
#pragma once

#include "ui/numberclock/NumberClockFolder.h"
#include "ui/numberclock/NumberClockSettings.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace almanest {

class TFrmNumberClockConfig : public QDialog {
    Q_OBJECT

public:
    explicit TFrmNumberClockConfig(QWidget* owner = nullptr);
    ~TFrmNumberClockConfig() override;

    // Fills the controls from NumberClock.ini of the running clock's folder, or else of `folder`; a blank
    // folder fills nothing.
    void LoadConfig(const std::string& folder);
    // Writes the controls to NumberClock.ini; false, after a message, when the file cannot be written (the
    // dialog then stays open and the clock keeps its settings).
    bool SaveConfig();

    // The settings the controls show.
    NumberClockSettings ShownSettings() const;
    const NumberClockFolder& Folder() const { return folder_; }

    QComboBox* cbbSkin() const { return cbbSkin_; }
    QComboBox* cbbNumber() const { return cbbNumber_; }
    QCheckBox* chkShowFront() const { return chkShowFront_; }
    QCheckBox* chkAutoSavePosition() const { return chkAutoSavePosition_; }
    QCheckBox* chkRandomSkin() const { return chkRandomSkin_; }
    QCheckBox* chkRandomNumber() const { return chkRandomNumber_; }
    QCheckBox* chkMousePenetrate() const { return chkMousePenetrate_; }
    QCheckBox* chkEmbeddedDesktop() const { return chkEmbeddedDesktop_; }
    QSlider* TrackBarBlend() const { return TrackBarBlend_; }
    QLabel* imgSkin() const { return imgSkin_; }
    QPushButton* btnApply() const { return btnApply_; }
    QPushButton* btnDefault() const { return btnDefault_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }

    void btnApplyClick();
    void btnDefaultClick();
    void btnOKClick();

private:
    void ShowSettings(const NumberClockSettings& settings);
    void DrawPreview();
    void ReloadRunningClock();

    NumberClockFolder folder_;
    QComboBox* cbbSkin_;
    QComboBox* cbbNumber_;
    QCheckBox* chkShowFront_;
    QCheckBox* chkAutoSavePosition_;
    QCheckBox* chkRandomSkin_;
    QCheckBox* chkRandomNumber_;
    QCheckBox* chkMousePenetrate_;
    QCheckBox* chkEmbeddedDesktop_;
    QSlider* TrackBarBlend_;
    QLabel* imgSkin_;
    QPushButton* btnApply_;
    QPushButton* btnDefault_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

// The open settings dialog, or null.
TFrmNumberClockConfig* FrmNumberClockConfig();

// Opens the dialog window-modal to `owner` for the folder (g_AppPath + "NumberClock" when blank, which also
// becomes g_NumberClockPath) and returns when it closes; true when closed with OK.
bool ShowNumberClockConfig(const std::string& folder, QWidget* owner = nullptr);

// The clock's "界面设置": reloads and raises an open dialog, or opens one for the clock's folder (not modal,
// so the clock stays usable).
void OpenNumberClockConfigFromClock();

} // namespace almanest
