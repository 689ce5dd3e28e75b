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

}  // namespace level
