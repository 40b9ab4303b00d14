#pragma once

#include <exception>
#include <string>

#include "OruLib/DualString.h"

namespace Kova {

// The exception of the parsers and the serialiser. Catchers read mMessage;
// what() gives the same text narrowed to bytes.
class OruException : public std::exception {
public:
    explicit OruException(const DualString& message) : mMessage(message), mNarrow(message.ToNarrow()) {}
    ~OruException() override = default;

    const char* what() const noexcept override { return mNarrow.c_str(); }

    DualString mMessage; // the complete message

private:
    std::string mNarrow;
};

// Formats the arguments printf-style and throws them as an OruException.
[[noreturn]] void ThrowOruException(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Kova
