#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <string>

namespace level {

enum class LevelState : std::int32_t {
    None = 0,
    ShowingLevelStartScreen = 1,
    Playing = 2,
    ShowingLevelEndScreen = 3,
    ShowingTutorial = 4,
};
BOOST_DESCRIBE_ENUM(LevelState, None, ShowingLevelStartScreen, Playing, ShowingLevelEndScreen, ShowingTutorial)

std::string levelStateName(LevelState state);

// True in the expected state. Otherwise the report that needed it is dropped: the error
// "Unexpected state: " + the state's name is logged and false returned.
bool isInExpectedState(LevelState state, LevelState expected);

}  // namespace level
