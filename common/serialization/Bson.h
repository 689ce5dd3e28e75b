#pragma once

#include "common/serialization/Errors.h"
#include "common/serialization/Value.h"

#include <cstddef>
#include <cstdint>

namespace Zanvo::Common::Serialization {

// The binary document format of the object serializer. All integers are little-endian.
//   document: int32 total length (including itself and the closing zero), elements, a zero byte
//   element:  type byte, name as a C string, value
// Values by kind: none 0x0A; bytes 0x05 subtype 0; string 0x02; float and double 0x01; bool 0x08;
// char and int32 0x10; int64 0x12; uint64 0x11; date-time 0x09 (milliseconds since 1970 UTC);
// decimal 0x13 (low, middle, high and flags words); identifier 0x05 subtype 4 (mixed-endian);
// map 0x03; list 0x04 (a document named "0", "1", ...).
namespace Bson {

// Appends the map as one document. Element names may not hold a zero byte.
void WriteDocument(const ValueMap& document, Bytes& out);

// Reads the document at the start of the data (which may hold more after it). Every length is
// checked against the data and the enclosing document; unknown element types, missing
// terminators and nesting deeper than MAX_NESTING_DEPTH raise FormatError, data that ends before
// the declared length EndOfStreamError. `consumed` receives the document's length.
ValueMap ReadDocument(const std::uint8_t* data, std::size_t size, bool ignoreCase, std::size_t* consumed = nullptr);

}  // namespace Bson

}  // namespace Zanvo::Common::Serialization
