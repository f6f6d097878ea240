// The library's exception class ElkError and the message texts the library raises or shows.
#pragma once

#include <stdexcept>
#include <string>

namespace almanest {

// Messages of the library.
inline constexpr char SIntervalCharIsNull[] = "Interval Char can't is null";
inline constexpr char SCreateDirFailed[] = "创建目录失败!";
inline constexpr char SCreateLogFileFailed[] = "创建日志文件失败!";
inline constexpr char SFileNotFound[] = "File not found!";
inline constexpr char SOverRangeError[] = "Over range error!";
inline constexpr char SDeleteDynamicLinkError[] = "Delete Dynamic link error!";

// The exception the library raises; it carries a message only.
class ElkError : public std::runtime_error {
public:
    explicit ElkError(const std::string& message);
    ~ElkError() override;
};

} // namespace almanest
