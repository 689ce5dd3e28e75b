/*
 * Converts objects to and from JSON and BSON through one middle form, the Value tree. Writing gets
 * a tree from the type descriptor's toValue, unless the object already is a Value, and hands it to
 * the text or binary writer. Reading parses the stream into a tree and lets fromValue fill a
 * target supplied by the caller. The serializer's mapping and read options travel in a context
 * built for each conversion. ReadObject chooses the format from the content when the stream
 * reports a position, otherwise from the configured format. The extension helpers check arguments
 * and adapt strings and byte arrays to the stream-based interfaces.
 */
#include "common/serialization/ZanvoSerializer.h"

#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace Zanvo::Common::Serialization {

using Parsing::ZanvoJson;

namespace {

std::string FormatName(ZanvoSerializerFormat format) {
    switch (format) {
        case ZanvoSerializerFormat::Bson: return "Bson";
        case ZanvoSerializerFormat::Json: return "Json";
    }
    // Reached by a value outside the named formats, such as one cast from an integer: 7 is
    // reported as "7".
    return std::to_string(static_cast<std::int32_t>(format));
}

// Being noreturn, it can end a switch's default branch without a value being assigned there;
// ReadObject depends on this for its bson flag.
[[noreturn]] void ThrowFormatNotSupported(ZanvoSerializerFormat format) {
    throw NotSupportedError("Serializer format not supported: " + FormatName(format));
}

// Reads exactly n bytes, in pieces, so that a false length cannot make us allocate it up front.
void ReadExactly(std::istream& in, Bytes& buffer, std::size_t n) {
    constexpr std::size_t PIECE = 1 << 20;
    // Appends after what the buffer already holds, so a second call continues the same document.
    std::size_t done = buffer.size();
    const std::size_t target = done + n;
    while (done < target) {
        const std::size_t piece = std::min(PIECE, target - done);
        buffer.resize(done + piece);
        in.read(reinterpret_cast<char*>(buffer.data() + done), static_cast<std::streamsize>(piece));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        done += got;
        // A short read throws while the buffer still has its enlarged size, so its contents must
        // not be used after the exception.
        if (got != piece) throw EndOfStreamError();
    }
}

// Takes exactly one document from the stream and leaves later bytes unread. The length prefix
// stays at the front of the buffer because ReadDocument is given the whole document, prefix
// included.
ValueMap ReadBsonFromStream(std::istream& in, bool ignoreCase) {
    Bytes buffer;
    ReadExactly(in, buffer, 4);
    std::int32_t length;
    std::memcpy(&length, buffer.data(), 4);
    // The length counts its own four bytes and the closing zero byte, so 5 is an empty document.
    // The check also keeps negative lengths from turning into huge sizes in the unsigned cast
    // below.
    if (length < 5) throw FormatError("Invalid BSON document length.");
    // A length of 20 means 16 more bytes, since four were already consumed.
    ReadExactly(in, buffer, static_cast<std::size_t>(length) - 4);
    return Bson::ReadDocument(buffer.data(), buffer.size(), ignoreCase);
}

// BSON needs a document at the top level, so categories that convert to a single value or a list
// are refused. A category not listed here passes, and WriteBsonObject still checks that the
// resulting tree is a map.
bool IsDocumentCategory(TypeCategory c) {
    switch (c) {
        case TypeCategory::Primitive:
        case TypeCategory::String:
        case TypeCategory::Enum:
        case TypeCategory::Scalar:
        case TypeCategory::Collection: return false;
        default: return true;
    }
}

}  // namespace

ReadContext ZanvoSerializer::MakeReadContext() const {
    ReadContext ctx;
    // The context borrows the mapping and does not own it, so it must not outlive the serializer's
    // hold on that mapping.
    ctx.mapping = mapping.get();
    ctx.ignoreCase = ignoreCase;
    ctx.ignoreErrors = ignoreErrors;
    return ctx;
}

// A Value is written as it stands, without a copy.
const Value* ZanvoSerializer::DirectTree(ConstRef value) const {
    // Type descriptors are compared by address, which relies on TypeOf returning the same object
    // for a given type.
    if (value.type == &TypeOf<Value>()) return static_cast<const Value*>(value.object);
    return nullptr;
}

Value ZanvoSerializer::ToValueTree(ConstRef value) const {
    // An empty reference becomes an empty Value, which is why JSON writing accepts one where the
    // BSON and WriteObject paths throw.
    if (!value) return Value();
    if (!value.type->toValue) throw SerializationError("Unsupported type.");
    WriteContext ctx;
    ctx.mapping = mapping.get();
    return value.type->toValue(value.object, ctx);
}

void ZanvoSerializer::WriteJsonValue(ConstRef value, std::ostream* writer) {
    if (!writer) throw ArgumentNullError("writer");
    // The text is completed before the stream is touched, so a failed conversion leaves no partial
    // JSON behind.
    std::string text;
    if (const Value* direct = DirectTree(value)) {
        ZanvoJson::SerializeTo(*direct, text, indent);
    } else {
        ZanvoJson::SerializeTo(ToValueTree(value), text, indent);
    }
    writer->write(text.data(), static_cast<std::streamsize>(text.size()));
}

void ZanvoSerializer::ReadJsonValue(MutRef target, std::istream* reader) {
    if (!target) throw ArgumentNullError("type");
    if (!reader) throw ArgumentNullError("reader");
    ConvertValue(target, ZanvoJson::Deserialize(reader, ignoreCase));
}

// The root must be a map at both stages: the category check rejects unsuitable types before
// converting, and TryAs checks the actual tree.
void ZanvoSerializer::WriteBsonObject(Bytes& out, ConstRef obj, const ZanvoSerializerMapping* mapping) {
    if (!obj) throw ArgumentNullError("obj");
    if (!IsDocumentCategory(obj.type->category) || !obj.type->toValue) throw SerializationError("Unsupported type.");
    // A Value can hold anything, so its type alone does not show that it is a document; the
    // content decides. The mapping plays no part here, as the keys are already final.
    if (obj.type == &TypeOf<Value>()) {
        const auto* map = static_cast<const Value*>(obj.object)->TryAs<ValueMap>();
        if (!map) throw SerializationError("Unsupported type.");
        Bson::WriteDocument(*map, out);
        return;
    }
    WriteContext ctx;
    ctx.mapping = mapping;
    // The tree must stay alive until WriteDocument returns, because map points into it.
    const Value tree = obj.type->toValue(obj.object, ctx);
    const auto* map = tree.TryAs<ValueMap>();
    if (!map) throw SerializationError("Unsupported type.");
    Bson::WriteDocument(*map, out);
}

void ZanvoSerializer::WriteBsonObject(ConstRef value, std::ostream* writer) {
    if (!value) throw ArgumentNullError("obj");
    if (!writer) throw ArgumentNullError("writer");
    Bytes out;
    WriteBsonObject(out, value, mapping.get());
    writer->write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

void ZanvoSerializer::ReadBsonObject(MutRef target, std::istream* reader) {
    if (!target) throw ArgumentNullError("type");
    if (!reader) throw ArgumentNullError("reader");
    ConvertValue(target, Value(ReadBsonFromStream(*reader, ignoreCase)));
}

void ZanvoSerializer::WriteObject(ConstRef value, std::ostream* outputStream) {
    if (!value) throw ArgumentNullError("value");
    if (!outputStream) throw ArgumentNullError("outputStream");
    // An unsupported format throws before anything is written or flushed.
    switch (serializerFormat) {
        case ZanvoSerializerFormat::Json: WriteJsonValue(value, outputStream); break;
        case ZanvoSerializerFormat::Bson: WriteBsonObject(value, outputStream); break;
        default: ThrowFormatNotSupported(serializerFormat);
    }
    outputStream->flush();
}

// Guesses the format without consuming input: the stream returns to its starting position. BSON is
// assumed when the leading length fits the remaining bytes and the document's last byte is zero.
// JSON text fails the length test in practice: on a little-endian machine the first four
// characters of {"a":1} read as 576791163, far more than the 7 bytes left.
bool ZanvoSerializer::LooksLikeBson(std::istream& in) {
    const std::istream::pos_type start = in.tellg();
    // Without a known position there would be no way back after peeking.
    if (start == std::istream::pos_type(-1)) return false;
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.seekg(start);
    const std::int64_t left = static_cast<std::int64_t>(end - start);
    bool result = false;
    if (left >= 5) {
        char bytes[4];
        in.read(bytes, 4);
        std::int32_t length;
        std::memcpy(&length, bytes, 4);
        // The upper bound keeps the seek below inside the stream; data after the document is
        // allowed, so length may be smaller than what is left.
        if (in.gcount() == 4 && length >= 5 && length <= left) {
            // With length 5 the terminator sits at offset 4 from the start, hence the minus one.
            in.seekg(start + static_cast<std::streamoff>(length - 1));
            result = in.get() == 0;
        }
    }
    // Clearing must come before the seek, since seekg does nothing on a stream whose fail bit is
    // set.
    in.clear();
    in.seekg(start);
    return result;
}

// Where the stream has a position, the content overrides the configured format, so a serializer
// set to Json also reads BSON. With allowBuffering, JSON input is read to the end of the stream;
// without it, reading stops after one value and the rest remains for the caller. BSON consumes one
// document either way.
void ZanvoSerializer::ReadObject(MutRef target, std::istream* inputStream, bool allowBuffering) {
    if (!target) throw ArgumentNullError("type");
    if (!inputStream) throw ArgumentNullError("inputStream");
    std::istream& in = *inputStream;
    bool bson;
    if (in.tellg() != std::istream::pos_type(-1)) {
        bson = LooksLikeBson(in);
    } else {
        // tellg also yields -1 on a stream already in a failed state, and reads would keep failing
        // until that state is cleared.
        in.clear();
        switch (serializerFormat) {
            case ZanvoSerializerFormat::Bson: bson = true; break;
            case ZanvoSerializerFormat::Json: bson = false; break;
            default: ThrowFormatNotSupported(serializerFormat);
        }
    }
    if (bson) {
        ConvertValue(target, Value(ReadBsonFromStream(in, ignoreCase)));
        return;
    }
    if (!allowBuffering) {
        ConvertValue(target, ZanvoJson::Deserialize(&in, ignoreCase));
        return;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string_view view(text);
    // The view skips the mark without copying the text again.
    if (view.size() >= 3 && view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);  // UTF-8 byte order mark
    ConvertValue(target, ZanvoJson::Deserialize(view, ignoreCase));
}

void ZanvoSerializer::ConvertValue(MutRef target, const Value& value) { ConvertValue(target, value, {}); }

// All reading paths end here. The target is filled in place, and propertyName is handed to
// fromValue along with the value; the shorter overload passes an empty one.
void ZanvoSerializer::ConvertValue(MutRef target, const Value& value, std::string_view propertyName) {
    if (!target) throw ArgumentNullError("type");
    if (!target.type->fromValue) throw SerializationError("No suitable constructor for " + target.type->fullName);
    ReadContext ctx = MakeReadContext();
    target.type->fromValue(target.object, value, ctx, propertyName);
}

// ---------------------------------------------------------------------------------------------

std::string ZanvoJson::SerializeObject(ConstRef obj, const ZanvoSerializerMapping* mapping, bool indent) {
    std::string text;
    // A Value is written directly, so the mapping has no effect on it.
    if (obj.type == &TypeOf<Value>()) {
        ZanvoJson::SerializeTo(*static_cast<const Value*>(obj.object), text, indent);
    } else if (obj) {
        WriteContext ctx;
        ctx.mapping = mapping;
        if (!obj.type->toValue) throw SerializationError("Unsupported type.");
        ZanvoJson::SerializeTo(obj.type->toValue(obj.object, ctx), text, indent);
    } else {
        // An empty reference is valid input here and gives the JSON literal.
        text = "null";
    }
    return text;
}

void ZanvoJson::SerializeObject(ConstRef obj, std::ostream* writer, const ZanvoSerializerMapping* mapping, bool indent) {
    if (!writer) throw ArgumentNullError("writer");
    const std::string text = SerializeObject(obj, mapping, indent);
    writer->write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string JsonSerializerExtensions::ToJson(IJsonSerializer* serializer, ConstRef value) {
    if (!serializer) throw ArgumentNullError("serializer");
    std::ostringstream out;
    serializer->WriteJsonValue(value, &out);
    // Moving the stream lets str() hand over its buffer instead of copying it, where the library
    // supports that.
    return std::move(out).str();
}

void JsonSerializerExtensions::FromJson(IJsonSerializer* serializer, MutRef target, std::string_view json) {
    if (!serializer) throw ArgumentNullError("serializer");
    if (!target) throw ArgumentNullError("type");
    // The stream needs its own string, as a string_view cannot back it.
    std::istringstream in{std::string(json)};
    serializer->ReadJsonValue(target, &in);
}

void JsonSerializerExtensions::WriteJsonValue(std::ostream* writer, ConstRef value, IJsonSerializer* serializer) {
    if (!writer) throw ArgumentNullError("writer");
    if (!serializer) throw ArgumentNullError("serializer");
    serializer->WriteJsonValue(value, writer);
}

void JsonSerializerExtensions::ReadJsonValue(std::istream* reader, MutRef target, IJsonSerializer* serializer) {
    if (!reader) throw ArgumentNullError("reader");
    if (!target) throw ArgumentNullError("type");
    if (!serializer) throw ArgumentNullError("serializer");
    serializer->ReadJsonValue(target, reader);
}

Bytes BsonSerializerExtensions::ToBson(IBsonSerializer* serializer, ConstRef value) {
    if (!serializer) throw ArgumentNullError("serializer");
    // A string stream serves as a byte buffer; zero bytes survive because std::string tracks its
    // length separately.
    std::ostringstream out;
    serializer->WriteBsonObject(value, &out);
    const std::string s = std::move(out).str();
    return Bytes(s.begin(), s.end());
}

void BsonSerializerExtensions::FromBson(IBsonSerializer* serializer, MutRef target, const Bytes& data) {
    if (!serializer) throw ArgumentNullError("serializer");
    if (!target) throw ArgumentNullError("type");
    std::istringstream in{std::string(data.begin(), data.end())};
    serializer->ReadBsonObject(target, &in);
}

void BsonSerializerExtensions::WriteBsonObject(std::ostream* writer, ConstRef value, IBsonSerializer* serializer) {
    if (!writer) throw ArgumentNullError("writer");
    if (!serializer) throw ArgumentNullError("serializer");
    serializer->WriteBsonObject(value, writer);
}

// The checks follow parameter order, so with several nulls the first one is the name reported.
void BsonSerializerExtensions::ReadBsonObject(std::istream* reader, MutRef target, IBsonSerializer* serializer) {
    if (!reader) throw ArgumentNullError("reader");
    if (!target) throw ArgumentNullError("type");
    if (!serializer) throw ArgumentNullError("serializer");
    serializer->ReadBsonObject(target, reader);
}

Bytes SerializerExtensions::Serialize(ISerializer* serializer, ConstRef value) {
    if (!serializer) throw ArgumentNullError("serializer");
    std::ostringstream out;
    // The bytes are in whatever format the serializer is set to, so the result may be text or
    // binary.
    serializer->WriteObject(value, &out);
    const std::string s = std::move(out).str();
    return Bytes(s.begin(), s.end());
}

void SerializerExtensions::WriteObject(std::ostream* outputStream, ConstRef value, ISerializer* serializer) {
    if (!outputStream) throw ArgumentNullError("outputStream");
    if (!serializer) throw ArgumentNullError("serializer");
    serializer->WriteObject(value, outputStream);
}

void SerializerExtensions::ReadObject(std::istream* inputStream, MutRef target, ISerializer* serializer, bool allowBuffering) {
    if (!inputStream) throw ArgumentNullError("inputStream");
    if (!target) throw ArgumentNullError("type");
    if (!serializer) throw ArgumentNullError("serializer");
    serializer->ReadObject(target, inputStream, allowBuffering);
}

}  // namespace Zanvo::Common::Serialization
