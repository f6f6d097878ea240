// The exception the diary store raises, and the texts it raises with.
#pragma once

#include "foundation/text/LibraryError.h"

namespace almanest {

inline constexpr char SDiaryInvalidDay[] = "日记日期无效：";
inline constexpr char SDiaryWriteFailed[] = "无法写入日记文件：";
inline constexpr char SDiaryPageUnreadable[] = "日记页面无法读取：";
inline constexpr char SDiaryWrongKey[] = "日记页面无法用当前的日记密钥解开（密钥可能已被更改）：";
inline constexpr char SDiaryPictureUnreadable[] = "无法读取图片文件：";
inline constexpr char SDiaryPageNotOverwritten[] = "日记页面无法解开，不能覆盖保存：";

class EDiaryError : public ElkError {
public:
    using ElkError::ElkError;
};

// A page file that deciphers to something no page of the diary can be: written under another key.
class EDiaryWrongKey : public EDiaryError {
public:
    using EDiaryError::EDiaryError;
};

} // namespace almanest
