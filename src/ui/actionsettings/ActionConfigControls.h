// Parts the pop-up action settings dialogs share: reading and building params texts, the custom note,
// opacity, auto-close and show-position rows, and the skin lists of the skin folders.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/StringList.h"

#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace almanest {

// A value of the params (name without regard to letter case), or the empty text.
std::string ParamText(std::string_view params, std::string_view name);
// A value of the params as an integer; nothing when it is missing or no number.
std::optional<int> ParamInt(std::string_view params, std::string_view name);

// Collects 'Name=Value' items in the order they are added and joins them with the byte 0x01.
class ParamsBuilder {
public:
    void Add(std::string_view name, std::string_view value);
    void Add(std::string_view name, int value);
    std::string Text() const;

private:
    StringList items_;
};

// The skin items of `folder` and its sub-folders: the path below the folder joined with backslashes, with
// or without the extension. Only files whose extension (letter case ignored) is one of `extensions`
// (".ini") count. The items are sorted; a missing folder gives none.
std::vector<std::string> FindSkinItems(const std::filesystem::path& folder,
                                       const std::vector<std::string>& extensions, bool keepExtension);

// Fills a sorted drop-down list with the skin items and selects `selected` when it is one of them.
void FillSkinCombo(QComboBox& combo, const std::vector<std::string>& items, const std::string& selected);

// The spin field of the settings dialogs: a value outside the range is clamped; a text that is no number
// reads as the lower bound.
QSpinBox* NewSpinField(int minimum, int maximum, int start, QWidget* parent);

// "自定义提醒内容" with a plain text memo that shows while the box is checked (isCustomNote, CustomNote).
class CustomNoteRow : public QWidget {
    Q_OBJECT

public:
    explicit CustomNoteRow(QWidget* parent = nullptr);
    void Load(std::string_view params);
    void Write(ParamsBuilder& params) const;
    QCheckBox* chkCustomNote() const { return chkCustomNote_; }
    QPlainTextEdit* mmoNote() const { return mmoNote_; }

private:
    QCheckBox* chkCustomNote_;
    QPlainTextEdit* mmoNote_;
};

// The opacity slider 0..255 (WinBlendValue), written only below 255.
class BlendRow : public QWidget {
    Q_OBJECT

public:
    BlendRow(int tickInterval, QWidget* parent = nullptr);
    void Load(std::string_view params);
    void Write(ParamsBuilder& params) const;
    QSlider* tckbBlend() const { return tckbBlend_; }

private:
    QSlider* tckbBlend_;
};

// "在 [n] 秒后自动关闭窗口" or the no-close choice (AutoCloseSec, isAutoClose).
class AutoCloseRow : public QWidget {
    Q_OBJECT

public:
    // `alwaysWriteSeconds`: AutoCloseSec is written even when it holds its start value 15.
    AutoCloseRow(const QString& noCloseCaption, bool alwaysWriteSeconds, QWidget* parent = nullptr);
    void Load(std::string_view params);
    void Write(ParamsBuilder& params) const;
    QRadioButton* rbAutoClose() const { return rbAutoClose_; }
    QRadioButton* rbNoClose() const { return rbNoClose_; }
    QSpinBox* seAutoClose() const { return seAutoClose_; }

private:
    bool alwaysWriteSeconds_;
    QRadioButton* rbAutoClose_;
    QRadioButton* rbNoClose_;
    QSpinBox* seAutoClose_;
};

// "显示位置：" with the screen corners, the centre and a custom X, Y (ShowPos, ShowPosX, ShowPosY).
class ShowPosRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCustom = 5;
    explicit ShowPosRow(QWidget* parent = nullptr);
    void Load(std::string_view params);
    // A custom position whose X or Y is no integer writes no position at all.
    void Write(ParamsBuilder& params) const;
    QComboBox* cbbShowPos() const { return cbbShowPos_; }
    QLineEdit* edtShowPosX() const { return edtShowPosX_; }
    QLineEdit* edtShowPosY() const { return edtShowPosY_; }

private:
    void ShowCustomFields();

    QComboBox* cbbShowPos_;
    QLineEdit* edtShowPosX_;
    QLineEdit* edtShowPosY_;
    QWidget* customFields_;
};

// The reminder a test button shows: "测试提醒" firing now, with `params` and isTestAction=1 as its params
// (so the window never postpones it); `testParams` receives those params.
TScheduleInfo TestReminder(std::string_view params, std::string& testParams);

} // namespace almanest
