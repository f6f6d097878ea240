// The table of the 24 built-in action kinds and of their five groups.
#include "actions/ActionKinds.h"

#include <algorithm>

namespace almanest {

// Holds the constant data of the action kinds and their groups, looked up by kind name or by group
// number. A kind's group number less one is the index of its heading in ActionGroups. Names are
// the keys: TActionManager::kMethods lists the same ones, so adding or renaming a row needs the
// same change there.
const std::array<TActionKind, kActionKindCount> ActionKinds = {{
    {"Action_Win_Default", 1, 1, "默认提醒窗口", "程序默认的提醒窗口"},
    {"Action_Win_Msg", 1, 27, "信息窗口", "显示信息式提醒窗口"},
    {"Action_Win_Note", 1, 28, "便笺窗口", "显示便笺式提醒窗口（不支持Win98/me）"},
    {"Action_Win_Calendar", 1, 20, "", "显示日历式的提醒窗口"},
    {"Action_Win_MSN", 1, 22, "MSN提醒窗口", "显示MSN式的提醒窗口"},
    {"Action_Win_Flat", 1, 27, "浮动提醒窗口", "显示浮动的提醒窗口（部分PNG格式皮肤不支持Win98/me）"},
    {"Action_Win_MSAgent", 1, 21, "", "显示微软小助手式的提醒窗口"},
    {"Action_Win_MagicFlash", 1, 21, "魔法表情窗口", "显示类似于QQ魔法表情的提醒窗口"},
    {"Action_Sound_PlaySound", 2, 15, "播放声音", "播放声音文件（支持wav、midi、mp3）"},
    {"Action_Sound_PCSpeaker", 2, 17, "PC喇叭", "使用PC喇叭发声"},
    {"Action_Sound_VoiceTime", 2, 16, "语音报时", "使用语音报时"},
    {"Action_Net_NetTimeAdjust", 3, 14, "网络对时", "自动进行网络对时（*需要访问网络）"},
    {"Action_Net_NetWeather", 3, 25, "网络天气预报", "通过网络获取当日天气预报（*需要访问网络）"},
    {"Action_Net_NetSend", 3, 19, "网络消息", "通过Net Send命令发送网络消息（*需要访问网络）"},
    {"Action_Net_NetMsg", 3, 6, "", "通过网络发送手机短信（*需要访问网络）"},
    {"Action_Net_Mail", 3, 5, "发送E-mail", "发送邮件（*需要访问网络）"},
    {"Action_Net_FTP", 3, 23, "", "通过FTP方式上传/下载文件（*需要访问网络）"},
    {"Action_Net_BrowseUrl", 3, 4, "", "打开指定的网页或链接"},
    {"Action_Net_CheckUpdate", 3, 12, "", "检查“LumenkaiAlmanest”是否有新版本（*需要访问网络）"},
    {"Action_Sys_Shutdown", 4, 11, "关机", "关闭计算机"},
    {"Action_Sys_Reboot", 4, 10, "重启", "重启计算机"},
    {"Action_Sys_Logoff", 4, 9, "注销", "注销当前用户"},
    {"Action_Sys_PowerState", 4, 26, "待机", "将计算机处于低功耗的待机状态"},
    {"Action_Sys_RunExe", 4, 7, "运行指定程序", "运行指定程序（包括参数）"},
}};

// Group 5 has a heading but no row in ActionKinds, so the tree and the combo box show it with
// nothing under it.
const std::array<TActionGroup, kActionGroupCount> ActionGroups = {{
    {"提醒窗口", 0},
    {"声音", 18},
    {"网络功能", 3},
    {"系统功能", 8},
    {"其它动作", 24},
}};

const TActionKind* FindActionKind(std::string_view name)
{
    // Scans from the top, so if a name were listed twice the first row would win.
    const auto found = std::find_if(ActionKinds.begin(), ActionKinds.end(),
                                    [name](const TActionKind& kind) { return kind.Name == name; });
    // Points into the static table: callers may keep the pointer but must not free it.
    return found == ActionKinds.end() ? nullptr : &*found;
}

} // namespace almanest
