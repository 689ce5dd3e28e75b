#pragma once

#include "common/serialization/Errors.h"
#include "common/serialization/Value.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace Zanvo::Common::Serialization {
class ZanvoSerializerMapping;
struct ConstRef;  // TypeInfo.h
}

namespace Zanvo::Common::Serialization::Parsing {

using Serialization::Value;
using Serialization::ValueList;
using Serialization::ValueMap;

// The lenient JSON text layer: reads text into a tree of plain values and writes value trees as
// text. Malformed objects and arrays read as none in their place rather than failing the parse;
// only a bad \u escape and nesting deeper than MAX_NESTING_DEPTH raise FormatError.
class ZanvoJson {
public:
    static constexpr const char* WHITE_SPACE = " \t\n\r";
    static constexpr const char* WORD_BREAK = " \t\n\r{}[],:\"";

    // The value tree of the text; none for no text.
    static Value Deserialize(std::string_view json, bool ignoreCase = false);
    // Reads one value from the stream, consuming nothing after its last character; a null reader
    // raises ArgumentNullError("reader").
    static Value Deserialize(std::istream* reader, bool ignoreCase = false);

    // Writes the tree as JSON text. The member-name mapping applies to objects described to the
    // object serializer, which turns them into value trees before they reach this writer.
    static void Serialize(const Value& obj, std::ostream* writer, const ZanvoSerializerMapping* mapping = nullptr,
                          bool indent = false);
    static std::string Serialize(const Value& obj, const ZanvoSerializerMapping* mapping = nullptr, bool indent = false);
    // Writes any object the object serializer knows (see TypeInfo.h), its members named through the mapping.
    static void SerializeObject(ConstRef obj, std::ostream* writer, const ZanvoSerializerMapping* mapping = nullptr,
                                bool indent = false);
    static std::string SerializeObject(ConstRef obj, const ZanvoSerializerMapping* mapping = nullptr, bool indent = false);
    // Appends the text to `out`.
    static void SerializeTo(const Value& obj, std::string& out, bool indent = false);
    static void SerializeTo(const ValueMap& obj, std::string& out, bool indent = false);

    class Parser {
    public:
        enum TOKEN {
            NONE = 0,
            CURLY_OPEN = 1,
            CURLY_CLOSE = 2,
            SQUARED_OPEN = 3,
            SQUARED_CLOSE = 4,
            COLON = 5,
            COMMA = 6,
            STRING = 7,
            NUMBER = 8,
            TRUE = 9,
            FALSE = 10,
            NULL_ = 11,
        };

        static Value Parse(std::string_view json, bool ignoreCase = false);
        static Value Parse(std::istream& reader, bool ignoreCase = false);
    };

    class Serializer {
    public:
        static constexpr char INDENT_CHAR = ' ';
        static constexpr int INDENT_STEP = 2;
        static constexpr const char* NEWLINE = "\n";

        static void Serialize(const Value& obj, std::string& out, bool indent);
    };

    // The text forms the writer uses for numbers, shared with the object serializer.
    static void AppendDouble(std::string& out, double value);
    static void AppendFloat(std::string& out, float value);
    static void AppendQuoted(std::string& out, std::string_view utf8);
    static void AppendQuoted(std::string& out, char16_t codeUnit);
};

}  // namespace Zanvo::Common::Serialization::Parsing
