#pragma once

#include "common/serialization/TypeInfo.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace Zanvo::Common::Serialization {

// An object serializer that reads and writes JSON text. Objects pass as ConstRef / MutRef (any
// type TypeOf knows); an empty ConstRef writes none.
class IJsonSerializer {
public:
    virtual ~IJsonSerializer() = default;
    virtual void WriteJsonValue(ConstRef value, std::ostream* writer) = 0;
    // Reads one JSON value and converts it into the target, whose type says what to create.
    virtual void ReadJsonValue(MutRef target, std::istream* reader) = 0;
    virtual void ConvertValue(MutRef target, const Value& value) = 0;
};

// An object serializer that reads and writes BSON documents.
class IBsonSerializer {
public:
    virtual ~IBsonSerializer() = default;
    virtual void WriteBsonObject(ConstRef value, std::ostream* writer) = 0;
    virtual void ReadBsonObject(MutRef target, std::istream* reader) = 0;
    virtual void ConvertValue(MutRef target, const Value& value) = 0;
};

// An object serializer over byte streams in its configured format.
class ISerializer {
public:
    virtual ~ISerializer() = default;
    virtual void WriteObject(ConstRef value, std::ostream* outputStream) = 0;
    virtual void ReadObject(MutRef target, std::istream* inputStream, bool allowBuffering = true) = 0;
    virtual void ConvertValue(MutRef target, const Value& value) = 0;
};

// Each raises ArgumentNullError naming its first missing argument.
struct JsonSerializerExtensions {
    static std::string ToJson(IJsonSerializer* serializer, ConstRef value);
    static void FromJson(IJsonSerializer* serializer, MutRef target, std::string_view json);
    template <class T>
    static T FromJson(IJsonSerializer* serializer, std::string_view json) {
        T out{};
        FromJson(serializer, MutRef(out), json);
        return out;
    }
    static void WriteJsonValue(std::ostream* writer, ConstRef value, IJsonSerializer* serializer);
    static void ReadJsonValue(std::istream* reader, MutRef target, IJsonSerializer* serializer);
    template <class T>
    static T ReadJsonValue(std::istream* reader, IJsonSerializer* serializer) {
        T out{};
        ReadJsonValue(reader, MutRef(out), serializer);
        return out;
    }
};

struct BsonSerializerExtensions {
    static Bytes ToBson(IBsonSerializer* serializer, ConstRef value);
    static void FromBson(IBsonSerializer* serializer, MutRef target, const Bytes& data);
    template <class T>
    static T FromBson(IBsonSerializer* serializer, const Bytes& data) {
        T out{};
        FromBson(serializer, MutRef(out), data);
        return out;
    }
    static void WriteBsonObject(std::ostream* writer, ConstRef value, IBsonSerializer* serializer);
    static void ReadBsonObject(std::istream* reader, MutRef target, IBsonSerializer* serializer);
    template <class T>
    static T ReadBsonObject(std::istream* reader, IBsonSerializer* serializer) {
        T out{};
        ReadBsonObject(reader, MutRef(out), serializer);
        return out;
    }
};

struct SerializerExtensions {
    // The bytes WriteObject writes.
    static Bytes Serialize(ISerializer* serializer, ConstRef value);
    static void WriteObject(std::ostream* outputStream, ConstRef value, ISerializer* serializer);
    static void ReadObject(std::istream* inputStream, MutRef target, ISerializer* serializer, bool allowBuffering = true);
    template <class T>
    static T ReadObject(std::istream* inputStream, ISerializer* serializer, bool allowBuffering = true) {
        T out{};
        ReadObject(inputStream, MutRef(out), serializer, allowBuffering);
        return out;
    }
};

}  // namespace Zanvo::Common::Serialization
