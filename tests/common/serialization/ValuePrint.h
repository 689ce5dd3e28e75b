#pragma once

#include "common/serialization/ZanvoJson.h"

#include <ostream>

namespace Zanvo::Common::Serialization {
// Lets test failures show value trees as JSON text.
inline void PrintTo(const Value& v, std::ostream* os) { *os << Parsing::ZanvoJson::Serialize(v); }
}  // namespace Zanvo::Common::Serialization
