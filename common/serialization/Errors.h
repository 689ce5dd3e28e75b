#pragma once

#include <stdexcept>
#include <string>

namespace Zanvo::Common::Serialization {

// The library reports refusals as exceptions with fixed texts; callers that expect failure use the
// Try... forms. Argument errors carry the name of the offending parameter.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
          message_(message),
          paramName_(std::move(paramName)) {}

    const std::string& paramName() const noexcept { return paramName_; }
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
    std::string paramName_;
};

// A required argument was missing (a null pointer where a stream, type or serializer is needed).
class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(std::string paramName) : ArgumentError("Value cannot be null.", std::move(paramName)) {}
};

// A value could not be converted to the requested type.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text or bytes that cannot be read: a bad escape, nesting too deep, a malformed BSON document.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A tree nested deeper than MAX_NESTING_DEPTH, refused by both readers and both writers.
class NestingTooDeepError : public FormatError {
public:
    NestingTooDeepError();
};

// A BSON document or stream ended before its declared length.
class EndOfStreamError : public FormatError {
public:
    EndOfStreamError() : FormatError("Unable to read beyond the end of the stream.") {}
};

// A value the serializer refuses to write or create ("Unsupported type.", no constructor, ...).
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NotSupportedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Both readers and both writers refuse trees nested deeper than this; it keeps hostile input and
// objects that refer back to their parents from exhausting the stack.
inline constexpr int MAX_NESTING_DEPTH = 512;
inline constexpr const char* NESTING_TOO_DEEP = "Nesting is deeper than 512 levels.";

inline NestingTooDeepError::NestingTooDeepError() : FormatError(NESTING_TOO_DEEP) {}

}  // namespace Zanvo::Common::Serialization
