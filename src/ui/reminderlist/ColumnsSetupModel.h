// The column dialog's work without widgets: one line per catalogue column (the chosen ones first, in their
// order and checked, then the others unchecked with the width 100), moves, widths and the resulting
// ListTitles lines.
#pragma once

#include "foundation/text/StringList.h"

#include <string>
#include <vector>

namespace almanest {

class ColumnsSetupModel {
public:
    struct Line {
        std::string Name;
        std::string Caption;
        bool Checked = false;
        bool operator==(const Line&) const = default;
    };

    // Loads from ListTitles lines; names outside the catalogue give no line.
    void Load(const StringList& listTitles);
    // "默认设置": Caption=120, Trigger=130, Actions=150.
    void LoadDefaults();

    const std::vector<Line>& Lines() const { return lines_; }
    void SetChecked(int index, bool checked);

    // The first line never moves and nothing moves above it.
    bool CanMoveUp(int index) const;
    bool CanMoveDown(int index) const;
    void MoveUp(int index);
    void MoveDown(int index);

    // The line's width; 100 when its text is no number.
    int Width(int index) const;
    // Sets the width of a checked line.
    void SetWidth(int index, int width);

    // The checked lines as name=width.
    StringList Result() const;

private:
    std::string& WidthText(const std::string& name);

    std::vector<Line> lines_;
    StringList work_; // name=width lines
};

} // namespace almanest
