// The floating window's figures: pictures with transparent surroundings for the balloon to point at, as PNG
// pictures with an alpha channel and as a bitmap whose corner pixel gives the see-through colour.
#pragma once

#include <QString>

// Writes every figure into `folder` (normally assets/Res/Action_Win_Flat).
bool DrawFlatFigures(const QString& folder);
