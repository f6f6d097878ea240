// The password check of locked groups and protected reminders.
#include "ui/groups/GroupPasswordGate.h"

#include "store/reminders/GroupLocks.h"
#include "ui/accounts/PasswordPrompt.h"

namespace almanest {

// Decides whether a group or reminder may be opened by asking for the password that guards it. The
// gate finds out which password applies, and an asker puts the question; the two factories here
// build askers from the program's prompt or from a password service. MayOpen joins both checks.
PasswordAsker PasswordPromptAsker(QWidget* owner)
{
    return [owner](const QString& expected, const QString& prompt, const QString& caption) {
        return CheckPassword(expected, prompt, caption, owner);
    };
}

PasswordAsker PasswordPromptAsker(IPasswordPrompt& prompt)
{
    // The service is captured by reference and must outlive the asker.
    return [&prompt](const QString& expected, const QString& question, const QString& caption) {
        return prompt.CheckPassword(expected.toStdString(), question.toStdString(), caption.toStdString());
    };
}

bool GroupPasswordGate::MayOpenGroup(int32_t groupId) const
{
    const std::optional<int32_t> locking = GroupLocks(db_).LockingGroup(groupId);
    if (!locking) {
        return true;
    }
    // The password and caption come from the locking group, which may lie above the requested one.
    // They are read anew on each call.
    TRemindType group;
    db_.Groups().ReadGroup(*locking, group);
    return asker_(QString::fromStdString(group.Password), QStringLiteral("请输入此群组的密码："),
                  QString::fromStdString(group.Caption));
}

bool GroupPasswordGate::MayOpenReminder(const TScheduleInfo& info) const
{
    // An unprotected reminder passes without a question.
    return !info.isSecurity ||
           asker_(QString::fromStdString(info.Password), QStringLiteral("请输入提醒的密码："),
                  QString::fromStdString(info.Caption));
}

bool GroupPasswordGate::MayOpen(const TScheduleInfo& info) const
{
    return MayOpenReminder(info) && MayOpenGroup(static_cast<int32_t>(info.Parent));
}

} // namespace almanest
