#pragma once

#include "common/serialization/Bson.h"
#include "common/serialization/ISerializer.h"
#include "common/serialization/JsonObject.h"
#include "common/serialization/TypeInfo.h"
#include "common/serialization/ZanvoJson.h"
#include "common/serialization/ZanvoSerializerMapping.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace Zanvo::Common::Serialization {

enum class ZanvoSerializerFormat : std::int32_t {
    Bson = 0,
    Json = 1,
};

// Turns objects into JSON text or BSON documents and either back into objects of a requested type,
// through the objects' described members, with optional renaming and type bindings. Text forms are
// those of the invariant culture.
class ZanvoSerializer : public IJsonSerializer, public IBsonSerializer, public ISerializer {
public:
    // Characters a member name may hold; others are removed from keys when matching members.
    static constexpr std::string_view VALID_CHARACTERS =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

    ZanvoSerializerFormat serializerFormat = ZanvoSerializerFormat::Bson;
    bool indent = true;         // JSON indentation
    bool ignoreCase = true;     // member names matched ignoring case when reading
    bool ignoreErrors = false;  // an unconvertible value becomes the type's default instead of an error
    std::shared_ptr<ZanvoSerializerMapping> mapping;

    ZanvoSerializer() = default;
    explicit ZanvoSerializer(ZanvoSerializerFormat format) : serializerFormat(format) {}

    // IJsonSerializer
    void WriteJsonValue(ConstRef value, std::ostream* writer) override;
    void ReadJsonValue(MutRef target, std::istream* reader) override;
    // IBsonSerializer
    void WriteBsonObject(ConstRef value, std::ostream* writer) override;
    void ReadBsonObject(MutRef target, std::istream* reader) override;
    // ISerializer: JSON as UTF-8 text or a BSON document, by `serializerFormat`.
    void WriteObject(ConstRef value, std::ostream* outputStream) override;
    // A seekable stream is read as BSON when it starts with a plausible document, else as JSON;
    // any other stream in the configured format. Without buffering, JSON is read one character at a
    // time so nothing after the value is consumed.
    void ReadObject(MutRef target, std::istream* inputStream, bool allowBuffering = true) override;

    void ConvertValue(MutRef target, const Value& value) override;
    void ConvertValue(MutRef target, const Value& value, std::string_view propertyName);
    template <class T>
    T ConvertValue(const Value& value) {
        T out{};
        ConvertValue(MutRef(out), value);
        return out;
    }

    // The value tree the writers write for the object.
    Value ToValueTree(ConstRef value) const;
    // Appends the object's BSON document; values that are not documents raise "Unsupported type.".
    static void WriteBsonObject(Bytes& out, ConstRef obj, const ZanvoSerializerMapping* mapping);
    // Whether a seekable stream holds a BSON document at its current position; the position is kept.
    static bool LooksLikeBson(std::istream& stream);

private:
    ReadContext MakeReadContext() const;
    const Value* DirectTree(ConstRef value) const;
};

}  // namespace Zanvo::Common::Serialization
