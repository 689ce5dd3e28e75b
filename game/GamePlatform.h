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

    // The volume every sound is heard at (0..1): the audio listener's, which the audio backends
    // apply to every source.
    static void setMasterVolume(float volume);
    static float masterVolume();

    // The multisample antialiasing the game asks for (samples per pixel; 0 or 1 for none). On the
    // desktop the window decides when it opens, before any scene: multisampling where the device
    // draws it at full speed, none on a software rasteriser; this value is the game's request.
    static void setAntialiasing(int samples);
    static int antialiasing();
};

}  // namespace game
