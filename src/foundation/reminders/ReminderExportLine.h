// The one-line text form of a reminder used by the text export, the text import and the dump of all
// reminders: every field of the record in record order, joined by the byte 0x05.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"

#include <string>
#include <string_view>

namespace almanest {

// The byte between the fields of a line.
inline constexpr char kExportFieldSeparator = '\x05';
// The last field of a line in the escaped form. Older lines have 36 fields and no such mark.
inline constexpr std::string_view kEscapedLineMark = "lkLine2";

// The line of a record: 36 fields, then the mark of the escaped form. In the text fields (caption, notes,
// actions, password, recurrence pattern) line breaks, the byte 0x05 and the escape byte 0x0B are escaped
// (CR LF as 0x0B 0x0B 0x09, as older programs wrote it). The password and every SMTPPwd value inside the
// actions are enciphered with the text cipher, so that no password is written in the clear.
std::string ScheduleInfoToLine(const TScheduleInfo& Info);

// Fills the fields of `Info` from a line of either form; the caller initialises `Info` first, because a
// kind name that is not known leaves that field as it was. Integers that are no number read 0; unsigned
// fields read their full range. Throws ElkError when the line has fewer than 36 fields, when a date-time
// field is no number, when a field breaks the limits of CheckImportedReminder (a date-time outside the years
// 1..9999, a repeat, advance or window count outside 0..kMaxImportedCount) or when an enciphered password is
// damaged. Fields after the 36th are ignored, except the mark of the escaped form.
void LineToScheduleInfo(std::string_view Line, TScheduleInfo& Info);

} // namespace almanest
