/*
 * Declares a second JSON reader and writer, all static functions, which the differential tests run
 * beside ZanvoJson on the same text or tree, so that a difference in the result, the error or the
 * written bytes fails a test.
 */
#pragma once

#include "common/serialization/ZanvoJson.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace Zanvo::Common::Serialization::Testing {

// The former reader and writer, the reference for the differential tests.
class ReferenceJson {
public:
    static Value Parse(std::string_view json, bool ignoreCase = false);
    static Value Parse(std::istream& reader, bool ignoreCase = false);
    static std::string Serialize(const Value& obj, bool indent = false);

    static void AppendDouble(std::string& out, double value);
    static void AppendFloat(std::string& out, float value);
    static void AppendQuoted(std::string& out, std::string_view utf8);
    static void AppendQuoted(std::string& out, char16_t codeUnit);
};

}  // namespace Zanvo::Common::Serialization::Testing
