// The note window's skins: for each skin a picture with soft, transparent edges and the "[skin]" INI file
// naming it with the places and fonts of the title and the text.
#pragma once

#include <QString>

// Writes every note skin into `folder` (normally assets/Res/Action_Win_Note); "default" is the default skin.
bool DrawNoteSkins(const QString& folder);
