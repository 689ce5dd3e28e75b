/*
 * Turns the version macro set by the build into one string that lives until the program ends.
 */
#include "services/utility/BuildInfo.h"

#ifndef TARNWICK_VERSION
#error "The build passes the project version as TARNWICK_VERSION"
#endif

namespace Zanvo::Plugins {

// The size of a string literal counts its terminating null, so "" has size 1 and fails here.
static_assert(sizeof(TARNWICK_VERSION) > 1, "the project version must not be empty");

const std::string& BuildInfo::version() {
    static const std::string v = TARNWICK_VERSION;
    return v;
}

}  // namespace Zanvo::Plugins
