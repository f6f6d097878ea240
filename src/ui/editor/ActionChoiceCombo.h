// The action choice as a combo box, shared by the reminder editor and the preferences' default actions:
// "默认提醒动作", "<多个提醒动作...>", then the kind groups with their kinds, each with its picture.
#pragma once

#include "actions/ActionChoices.h"
#include "ui/widgets/ImageList.h"

#include <vector>

class QComboBox;

namespace almanest {

// The action pictures of Res/TB_Actions.png; a damaged file is logged and leaves the list empty.
void LoadActionImages(ImageList& images);

// Adds the items, the kinds indented under their group headings, and selects the first.
void FillActionCombo(QComboBox& combo, const ImageList& images, const std::vector<TActionComboItem>& items);

} // namespace almanest
