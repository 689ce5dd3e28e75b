// Feeds arbitrary bytes to the BSON reader. A document it accepts must write back to bytes that
// read and write again to the same bytes.
#include "common/serialization/Bson.h"
#include "common/serialization/ZanvoSerializer.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

using namespace Zanvo::Common::Serialization;

namespace {
struct Target {
    std::string name;
    std::vector<std::int32_t> numbers;
    Guid id;
    DateTime when;
    Bytes blob;
    std::map<std::string, double> weights;
};
BOOST_DESCRIBE_STRUCT(Target, (), (name, numbers, id, when, blob, weights))
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool ignoreCase = size > 0 && (data[size - 1] & 1) != 0;
    ValueMap doc;
    try {
        doc = Bson::ReadDocument(data, size, ignoreCase);
    } catch (const FormatError&) {
        return 0;
    }
    Bytes once;
    Bson::WriteDocument(doc, once);
    Bytes twice;
    Bson::WriteDocument(Bson::ReadDocument(once.data(), once.size(), false), twice);
    if (once != twice) std::abort();

    // The stream path reads the same document.
    ZanvoSerializer serializer;
    serializer.ignoreCase = ignoreCase;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Value viaStream;
    serializer.ReadBsonObject(MutRef(viaStream), &in);
    Bytes third;
    Bson::WriteDocument(viaStream.AsMap(), third);
    if (third != once) std::abort();

    serializer.ignoreErrors = size % 2 == 0;
    try {
        serializer.ConvertValue<Target>(Value(std::move(doc)));
    } catch (const InvalidCastError&) {
    } catch (const SerializationError&) {
    }
    return 0;
}
