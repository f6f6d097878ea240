// The exception the database layer raises when the engine reports an error.
#pragma once

#include <stdexcept>
#include <string>

namespace almanest {

class ESqlError : public std::runtime_error {
public:
    ESqlError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}

    // The engine's primary result code (SQLITE_NOTADB, SQLITE_CONSTRAINT, ...).
    int Code() const { return code_; }

private:
    int code_;
};

} // namespace almanest
