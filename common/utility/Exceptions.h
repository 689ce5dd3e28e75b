#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace Zanvo::Common::Utility {

// The library's error kinds. what() is the fixed message alone; the argument kinds also carry
// the name of the offending parameter so callers and tests can tell which one was refused.
class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message, std::string paramName = {})
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null.", std::move(paramName)) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName,
                                         const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(message, std::move(paramName)) {}
};

class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ObjectDisposedException : public InvalidOperationException {
public:
    ObjectDisposedException() : InvalidOperationException("Object is disposed.") {}
};

class NotSupportedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class IOException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileNotFoundException : public IOException {
public:
    using IOException::IOException;
};

class EndOfStreamException : public IOException {
public:
    EndOfStreamException() : IOException("Unable to read beyond the end of the stream.") {}
};

// A framed file whose signature, size or digest does not match.
class InvalidTamperProofDataException : public IOException {
public:
    using IOException::IOException;
};

}  // namespace Zanvo::Common::Utility
