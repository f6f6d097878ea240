// The settings dialogs of the sound-file action and of the PC-speaker melody action.
#pragma once

#include "actions/ActionServices.h"
#include "ui/actionsettings/ActionConfigDialog.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace almanest {

// "播放声音": FileName.
class TFrmActCfg_Sound_PlaySound final : public ActionConfigDialog {
    Q_OBJECT
public:
    // The chooser starts in `soundsPath`; the test button plays through `sound`.
    TFrmActCfg_Sound_PlaySound(const std::string& params, ISoundActions& sound, std::string soundsPath,
                               QWidget* owner = nullptr);
    std::string Params() const override;

private:
    void ChooseSound();
    void TestSound();

    ISoundActions& sound_;
    std::string soundsPath_;
    QLineEdit* lbledtfn_;
    QPushButton* btnTest_;
};

// "PC喇叭设置": MusicProject (when a built-in melody is chosen) and MusicString.
class TFrmActCfg_Sound_PCSpeaker final : public ActionConfigDialog {
    Q_OBJECT
public:
    // The test button plays through `sound`; `stopMusic` ends a test melody when the dialog closes.
    TFrmActCfg_Sound_PCSpeaker(const std::string& params, ISoundActions& sound,
                               std::function<void()> stopMusic, QWidget* owner = nullptr);
    std::string Params() const override;
    void accept() override;
    void reject() override;

    // The format of melody strings, as the editor's hint and the "（格式说明）" box show it.
    static QString FormatText();

private:
    void ProjectChosen(int item);
    void TestMusic();

    ISoundActions& sound_;
    std::function<void()> stopMusic_;
    QComboBox* cbbProject_;
    QPlainTextEdit* mmoMusic_;
    QPushButton* btnTest_;
};

} // namespace almanest
