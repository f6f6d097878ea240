// The one check that asks a locked group's password before its reminders are shown or opened, and the one
// check "may this reminder be opened" of every page, link and pop-up that opens a reminder; the question
// itself is replaceable so tests can answer it.
#pragma once

#include "actions/ActionServices.h"
#include "store/reminders/RemindDB.h"

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace almanest {

// Asks for a password: expected, prompt, caption; true when the right one was given.
using PasswordAsker =
    std::function<bool(const QString& expected, const QString& prompt, const QString& caption)>;

// The program's password prompt (CheckPassword) owned by `owner`.
PasswordAsker PasswordPromptAsker(QWidget* owner);
// The questions asked through a password service.
PasswordAsker PasswordPromptAsker(IPasswordPrompt& prompt);

class GroupPasswordGate {
public:
    GroupPasswordGate(TRemindDB& db, PasswordAsker asker) : db_(db), asker_(std::move(asker)) {}

    // True when the group is not guarded by a locked group (itself or one above it), or when the user gave
    // that group's password ("请输入此群组的密码："). Nothing is remembered: every call asks again.
    bool MayOpenGroup(int32_t groupId) const;
    // The reminder's own password, when it has one ("请输入提醒的密码：").
    bool MayOpenReminder(const TScheduleInfo& info) const;
    // Whether a reminder may be opened from anywhere outside its group's list: its own password, then the
    // password of the locked group that guards it. A refusal of the first asks nothing more.
    bool MayOpen(const TScheduleInfo& info) const;

    void SetAsker(PasswordAsker asker) { asker_ = std::move(asker); }

private:
    TRemindDB& db_;
    PasswordAsker asker_;
};

} // namespace almanest
