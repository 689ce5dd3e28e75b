/*
 * Turns a state into its enumerator's name for the log, "Unknown" for a value outside the enum,
 * and checks a state against the one expected.
 */
#include "level/controller/LevelState.h"

#include "engine/Log.h"

#include <boost/describe/enum_to_string.hpp>

namespace level {

std::string levelStateName(LevelState state) { return boost::describe::enum_to_string(state, "Unknown"); }

bool isInExpectedState(LevelState state, LevelState expected) {
    if (state == expected) return true;
    engine::Log::error("Unexpected state: " + levelStateName(state));
    return false;
}

}  // namespace level
