// The exception the diary store raises, and the texts it raises with.
#pragma once

#include "foundation/text/LibraryError.h"

namespace almanest {

inline constexpr char SDiaryInvalidDay[] = "日记日期无效：";
inline constexpr char SDiaryWriteFailed[] = "无法写入日记文件：";
inline constexpr char SDiaryPageUnreadable[] = "日记页面无法读取：";

class EDiaryError : public ElkError {
public:
    using ElkError::ElkError;
};

} // namespace almanest
