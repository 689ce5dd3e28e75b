/*
 * Defines the device orientations and describes them to Boost, so that names and values convert
 * both ways from one list.
 */
#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The platform's device orientation values.
enum class DeviceOrientation : std::int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};
// An enumerator missing from this list would be skipped by both name conversions.
BOOST_DESCRIBE_ENUM(DeviceOrientation, Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp,
                    FaceDown)

const char* deviceOrientationName(DeviceOrientation orientation);
std::optional<DeviceOrientation> deviceOrientationFromName(std::string_view name);

}  // namespace engine
