#pragma once

#include <functional>
#include <string>

namespace game {

// The engine services the progression code asks for: a scene load (asynchronous; the new scene
// replaces the current one when it is ready), the master volume and antialiasing. Tests may
// watch the loads.
class GamePlatform {
public:
    using SceneLoader = std::function<void(const std::string& scene)>;

    static void requestSceneLoad(const std::string& scene);
    // Replaces the engine's scene loading; an empty loader restores it.
    static void setSceneLoader(SceneLoader loader);

    static void setMasterVolume(float volume);
    static float masterVolume();

    // Multisample antialiasing of the window (samples per pixel; 0 or 1 for none).
    static void setAntialiasing(int samples);
    static int antialiasing();
};

}  // namespace game
