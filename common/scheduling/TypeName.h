#pragma once

#include <string>
#include <typeinfo>

namespace Zanvo::Common {

// The class name of a type without namespaces ("Options" for Game::Options), as the singleton
// bases put it into their messages and resource paths.
std::string ShortTypeName(const std::type_info& type);

}  // namespace Zanvo::Common
