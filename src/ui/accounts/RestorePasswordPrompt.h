// The prompt "恢复窗口" for the user's password before the hidden main window shows again: the password
// prompt on top of everything, one at a time.
#pragma once

#include "actions/ActionServices.h"

#include <QString>

class QWidget;

namespace almanest {

inline constexpr char SRestoreCaption[] = "恢复窗口";

// True at once when no password is expected; false at once when the prompt is already open (it comes to the
// front); otherwise true when the user typed the expected password. An empty prompt or caption keeps
// "请输入密码：" and "恢复窗口".
bool CheckRestorePassword(const QString& expected, const QString& prompt = {}, const QString& caption = {},
                          QWidget* owner = nullptr);

// CheckRestorePassword as the main window asks it.
class TRestorePasswordPrompt final : public IPasswordPrompt {
public:
    bool CheckPassword(const std::string& expected, const std::string& prompt,
                       const std::string& caption) override;
};

} // namespace almanest
