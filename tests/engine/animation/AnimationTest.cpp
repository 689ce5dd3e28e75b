/*
 * Covers animation from the bottom up: mapping playing time to clip time, blending keys, parsing
 * clip files, and a component that plays a clip inside a running engine. The first tests call the
 * sampling functions directly on clips built in code. The scene test writes its clip and scene
 * files to a temporary folder, loads them through the engine and steps frames by hand, so the
 * expected positions follow from the frame times.
 */
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/LogCapture.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationAssets.h"

#include "engine/TempDataFolder.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace {

using namespace engine;

TEST(AnimationSamplingTest, WrapModesMapPlayingTimeToClipTime) {
    struct Case {
        WrapMode mode;
        float t;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The clip is 2 s long. Ping-pong at 2.5 has turned back by 0.5 and gives 1.5; at 4.5 it is
    // 0.5 into the next round of 4 s. A negative or NaN time gives 0 and is not wrapped from the
    // end.
    const Case cases[] = {
        {WrapMode::Once, 0.5f, 0.5f},     {WrapMode::Once, 3.0f, 2.0f},         {WrapMode::ClampForever, 9.0f, 2.0f},
        {WrapMode::Loop, 2.5f, 0.5f},     {WrapMode::Loop, 4.0f, 0.0f},         {WrapMode::PingPong, 2.5f, 1.5f},
        {WrapMode::PingPong, 4.5f, 0.5f}, {WrapMode::PingPong, 2.0f, 2.0f},     {WrapMode::Loop, -1.0f, 0.0f},
        {WrapMode::Loop, nan, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(wrapAnimationTime(c.t, 2.0f, c.mode), c.expected)
            << "mode " << static_cast<int>(c.mode) << " at " << c.t;
    }
    EXPECT_EQ(wrapAnimationTime(5.0f, 0.0f, WrapMode::Loop), 0.0f);  // an empty clip never divides by 0
}

TEST(AnimationSamplingTest, KeysBlendBetweenAndHoldOutside) {
    AnimationClip clip("bob", WrapMode::Loop);
    // Added out of order: the clip keeps them sorted.
    clip.addPositionKey(2.0f, {0, 0, 0});
    clip.addPositionKey(0.0f, {0, 0, 0});
    clip.addPositionKey(1.0f, {0, 2, 4});
    clip.addPositionKey(1.0f, {0, 4, 8});  // same time: replaces
    clip.addScaleKey(0.0f, {1, 1, 1});
    // Four keys were added, but the two at 1.0 count as one.
    EXPECT_EQ(clip.positionKeys().size(), 3u);
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);

    const TransformSample quarter = sampleAnimation(clip, 0.25f);
    ASSERT_TRUE(quarter.position.has_value());
    // A quarter of the way from y 0 to y 4, the value that replaced 2; the old key would have
    // given 0.5.
    EXPECT_FLOAT_EQ(quarter.position->y, 1.0f);
    EXPECT_FLOAT_EQ(quarter.position->z, 2.0f);
    EXPECT_FALSE(quarter.rotation.has_value()) << "a channel without keys is left alone";
    EXPECT_EQ(*quarter.scale, glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(sampleAnimation(clip, 3.0f).position->y, 4.0f);  // looped to 1.0

    // A time before the first key holds that key, and the next line does the same past the last
    // one.
    EXPECT_EQ(sampleKeys(std::vector<Vec3Key>{{1.0f, {5, 5, 5}}}, 0.0f), glm::vec3(5.0f));
    EXPECT_EQ(sampleKeys(std::vector<Vec3Key>{{1.0f, {5, 5, 5}}, {2.0f, {7, 7, 7}}}, 9.0f), glm::vec3(7.0f));

    // Rotations turn the short way: from +170 to -170 degrees of yaw passes 180, not 0.
    AnimationClip turn("turn", WrapMode::Once);
    turn.addRotationKey(0.0f, glm::vec3(0, 170, 0));
    turn.addRotationKey(1.0f, glm::vec3(0, -170, 0));
    const glm::quat mid = *sampleAnimation(turn, 0.5f).rotation;
    const glm::vec3 forward = mid * glm::vec3(0, 0, 1);
    // Halfway round the short way the object faces -z; the long way through 0 would give +1 here.
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f);
}

TEST(AnimationComponentTest, OnceStopsAtTheLastKeyAndScenesDeclareClips) {
    TempDataFolder folder;
    // Each row is a time followed by x, y and z, so this clip rises 10 units in one second.
    folder.write("Animations/Rise.json", R"({"wrapMode": "Once", "position": [[0, 0, 0, 0], [1, 0, 10, 0]]})");
    folder.write("Animations/Bad.json", R"({"wrapMode": "Sometimes"})");
    folder.write("scenes/lift.json", R"({"objects": [
        {"name": "Lift", "components": [{"type": "Animation", "fields": {"clip": "Animations/Rise", "speed": 2}}]},
        {"name": "Broken", "components": [{"type": "Animation", "fields": {"clip": "Animations/Bad"}}]}
    ]})");
    ComponentRegistry registry;
    registerAnimationComponents(registry);
    LogCapture log;
    Engine engine(EngineDef{folder.path(), 1, &registry});
    // Components and loaders are registered before loadScene(), because the scene names both the
    // component type and the clip files.
    registerAnimationLoaders(engine);
    ASSERT_TRUE(engine.loadScene("lift"));
    engine.runFrame(0.25);
    Animation* lift = engine.find("Lift")->getComponent<Animation>();
    ASSERT_EQ(lift->clipCount(), 1u);
    EXPECT_TRUE(lift->isPlaying("Animations/Rise"));
    EXPECT_FLOAT_EQ(engine.find("Lift")->transform().localPosition().y, 5.0f);  // 0.25 s at speed 2
    // Now 0.55 s have passed, 1.1 s at speed 2, which is beyond the clip's one second: playing
    // ends and the last key's height stays.
    engine.runFrame(0.3);
    EXPECT_FALSE(lift->isPlaying());
    EXPECT_FLOAT_EQ(engine.find("Lift")->transform().localPosition().y, 10.0f);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Animations/Bad.json: \"wrapMode\" must be"));
    // A clip that cannot be parsed does not fail the scene: its object is there, with no clip, and
    // play() answers false.
    EXPECT_EQ(engine.find("Broken")->getComponent<Animation>()->clipCount(), 0u);
    EXPECT_FALSE(engine.find("Broken")->getComponent<Animation>()->play());
}

TEST(AnimationClipParseTest, BadFilesAreRefusedWithTheReason) {
    // Each bad text is paired with a fragment its error must contain, so the wording around the
    // fragment is free to change.
    const std::pair<const char*, const char*> cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"position": [[0, 1, 2]]})", "\"position\" must be a list of [time, x, y, z]"},
        {R"({"rotation": [[-1, 0, 0, 0]]})", "\"rotation\" must be a list of [time, x, y, z] with times from 0"},
        {R"({"scale": 3})", "\"scale\" must be a list"},
        {R"({"curves": []})", "unknown key \"curves\""},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_EQ(parseAnimationClip(text, "x", error), nullptr) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " gave " << error;
    }
}

}  // namespace
