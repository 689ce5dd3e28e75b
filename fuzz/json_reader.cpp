// Feeds arbitrary text to the lenient JSON reader. It must read exactly as the former reader did
// (the same tree, or the same error) and write exactly the same bytes. Whatever it reads must
// write out, and the text must settle: the first writing may still change on reading (-0.0 is
// written -0 and reads as the integer 0; malformed UTF-8 becomes U+FFFD, which can merge keys),
// the second must not.
#include "common/serialization/ReferenceJson.h"
#include "common/serialization/ZanvoJson.h"
#include "common/serialization/ZanvoSerializer.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

using namespace Zanvo::Common::Serialization;
using Parsing::ZanvoJson;

namespace {
struct Target {
    std::string name;
    std::vector<double> numbers;
    std::map<std::string, std::int64_t> counts;
    std::optional<bool> flag;
};
BOOST_DESCRIBE_STRUCT(Target, (), (name, numbers, counts, flag))
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool ignoreCase = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Value tree;
    Value before;
    std::string beforeError = "none";
    try {
        before = Testing::ReferenceJson::Parse(text, ignoreCase);
    } catch (const FormatError& e) {
        beforeError = e.what();
    }
    try {
        tree = ZanvoJson::Deserialize(text, ignoreCase);
    } catch (const FormatError& e) {
        if (beforeError != e.what()) std::abort();
        // The stream reader must refuse the same text.
        std::istringstream in{std::string(text)};
        try {
            ZanvoJson::Deserialize(&in, ignoreCase);
        } catch (const FormatError&) {
            return 0;
        }
        std::abort();
    }
    if (beforeError != "none") std::abort();
    std::istringstream in{std::string(text)};
    if (!(ZanvoJson::Deserialize(&in, ignoreCase) == tree)) std::abort();

    const bool indent = (data[0] & 2) != 0;
    const std::string once = ZanvoJson::Serialize(tree, nullptr, indent);
    // Member order and kinds show in the written text; -0.0 against 0.0 too.
    if (once != Testing::ReferenceJson::Serialize(before, indent) || !(before == tree)) std::abort();
    const std::string twice = ZanvoJson::Serialize(ZanvoJson::Deserialize(once, ignoreCase), nullptr, indent);
    const std::string thrice = ZanvoJson::Serialize(ZanvoJson::Deserialize(twice, ignoreCase), nullptr, indent);
    if (twice != thrice) std::abort();

    ZanvoSerializer serializer;
    serializer.ignoreErrors = (data[0] & 4) != 0;
    try {
        serializer.ConvertValue<Target>(tree);
    } catch (const InvalidCastError&) {
    } catch (const SerializationError&) {
    }
    return 0;
}
