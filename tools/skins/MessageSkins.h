// The message window's skins: for each skin a background picture (its size is the window's), close and
// remind-later button pictures with their hover pictures, an icon and the "[skin]" INI file naming them.
#pragma once

#include <QString>

// Writes every message skin into `folder` (normally assets/Res/Action_Win_Msg); "qq" is the default skin.
bool DrawMessageSkins(const QString& folder);
