// The library's exception class ElkError (its out-of-line members anchor the class in this library).
#include "foundation/text/LibraryError.h"

namespace almanest {

ElkError::ElkError(const std::string& message) : std::runtime_error(message) {}

ElkError::~ElkError() = default;

} // namespace almanest
