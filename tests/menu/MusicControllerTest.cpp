// The music controller on a persistent object while scenes with their own Music come and go,
// at a fixed frame time of a quarter second, so a one-second fade takes four frames.
#include "menu/MenuComponents.h"
#include "menu/music/MusicController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/LogCapture.h"
#include "engine/TempDataFolder.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/SoundClip.h"
#include "services/utility/Utility.h"

#include "support/SilentWav.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using menu::MusicController;

// Loads scenes that carry a Music object, or none, into a real engine with a null audio backend,
// and checks frame by frame what the controller's audio source does. The fixture's helpers chain:
// enter() loads a scene and runs one frame, heard() samples the source's volume, clip and playing
// state, and enterAndListen() gathers such samples over several frames. The controller is reached
// through its static instance, so startController() has to run before these helpers are used.
// Volumes move in steps of 0.25, which a float holds exactly, so samples can be compared with
// plain equality.
constexpr double FRAME = 0.25;

std::string sceneWithMusic(const std::string& clip) {
    // An empty clip yields a scene with no Music object at all, not one with a blank field. The
    // separating comma sits inside the optional part, so the JSON stays valid both ways:
    // "Music/one" gives the Ground object, a comma, then the Music object.
    std::string music = clip.empty() ? "" : R"(, {"name": "Music", "components": [{"type": "Music", "fields": {"musicClip": ")" +
                                                 clip + R"("}}]})";
    return R"({"objects": [{"name": "Ground"})" + music + "]}";
}

class MusicControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.write("Music/one.wav", test_support::silentWav(0.01));
        data.write("Music/two.wav", test_support::silentWav(0.01));
        data.write("scenes/quiet.json", sceneWithMusic(""));
        data.write("scenes/one.json", sceneWithMusic("Music/one"));
        data.write("scenes/oneAgain.json", sceneWithMusic("Music/one"));
        data.write("scenes/two.json", sceneWithMusic("Music/two"));
        // The component types go into the registry before any scene is loaded, because scenes and
        // startController() name components by type string. The engine gets the registry by
        // address, so the registry member is declared before engine_ and outlives it.
        engine::registerAudioComponents(registry);
        menu::registerMenuComponents(registry);
        engine::EngineDef def;
        def.dataFolder = data.path();
        def.registry = &registry;
        engine_ = std::make_unique<engine::Engine>(def);
        audio_ = std::make_unique<engine::NullAudio>(*engine_);
        engine_->setAudioBackend(audio_.get());
    }

    void TearDown() override {
        // The flag is static and would otherwise leak into the next test. After that the order
        // matters: objects are cleared while the backend still exists, the engine's raw backend
        // pointer is taken away before the backend is freed, and the engine goes last because the
        // backend was built on a reference to it.
        Zanvo::Plugins::Utility::setOtherAudioPlaying(false);
        engine_->clear();
        engine_->setAudioBackend(nullptr);
        audio_.reset();
        engine_.reset();
    }

    // The house keeper as start-up makes it: created by type name and kept across scenes.
    MusicController* startController() {
        engine::SceneObject& keeper = engine_->createObject("HouseKeeper");
        keeper.addComponent("MusicController");
        keeper.markPersistent();
        return MusicController::instance();
    }

    void enter(const std::string& scene) {
        // A failed ASSERT leaves this helper but not the calling test, which carries on with the
        // old scene. The frame after the load is part of entering, so a fade has already moved one
        // step when the caller first listens.
        ASSERT_TRUE(engine_->loadScene(scene)) << scene;
        engine_->runFrame(FRAME);
    }

    struct Heard {
        float volume;
        std::string clip;
        bool playing;
        bool operator==(const Heard&) const = default;
    };
    // Lets googletest print readable samples when a comparison of frames fails.
    friend std::ostream& operator<<(std::ostream& os, const Heard& h) {
        return os << "{" << h.volume << ", " << h.clip << ", " << (h.playing ? "playing" : "silent") << "}";
    }
    Heard heard() const {
        const engine::AudioSource* source = MusicController::instance()->getAudioSource();
        // A source without a clip is reported with an empty path, which is how the quiet scene
        // shows up.
        return {source->volume(), source->clip() ? source->clip()->path() : "", source->isPlaying()};
    }
    // What the music source does in the frame that enters a scene and in the frames after it.
    std::vector<Heard> enterAndListen(const std::string& scene, int moreFrames) {
        // Holds moreFrames + 1 samples, since the entering frame counts as the first.
        std::vector<Heard> frames;
        enter(scene);
        frames.push_back(heard());
        for (int i = 0; i < moreFrames; ++i) {
            engine_->runFrame(FRAME);
            frames.push_back(heard());
        }
        return frames;
    }
    // The play count reveals a restart of the same clip, which volume, clip and playing state
    // would not show.
    std::uint64_t plays() const { return MusicController::instance()->getAudioSource()->playCount(); }

    TempDataFolder data;
    engine::ComponentRegistry registry;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::NullAudio> audio_;
};

TEST_F(MusicControllerTest, AnotherTrackCrossFadesOneSecondDownAndOneUpWhileTheSameTrackGoesOn) {
    ASSERT_NE(startController(), nullptr);
    enter("quiet");
    EXPECT_EQ(heard(), (Heard{1.0f, "", false}));

    // The first track starts at once, at full volume, and loops.
    enter("one");
    EXPECT_EQ(heard(), (Heard{1.0f, "Music/one", true}));
    EXPECT_TRUE(MusicController::instance()->getAudioSource()->loop());
    const std::uint64_t started = plays();
    // Three equal samples: the entering frame and two more, with no dip in volume.
    EXPECT_EQ(enterAndListen("oneAgain", 2), (std::vector<Heard>(3, Heard{1.0f, "Music/one", true})));
    EXPECT_EQ(plays(), started) << "the same track was started again";

    const std::vector<Heard> fade = enterAndListen("two", 6);
    // Four steps down from 1.0 and then up again: 0.75, 0.5, 0.25, 0.0. The clip is swapped in the
    // very frame that reaches zero, so the old track is not heard at zero volume and the new one
    // is already playing there.
    const std::vector<Heard> expected = {
        {0.75f, "Music/one", true}, {0.5f, "Music/one", true}, {0.25f, "Music/one", true},
        {0.0f, "Music/two", true},  {0.25f, "Music/two", true}, {0.5f, "Music/two", true},
        {0.75f, "Music/two", true},
    };
    EXPECT_EQ(fade, expected);
    EXPECT_EQ(plays(), started + 1);
    // The last sample was 0.75, so the first of these frames reaches 1.0 and the second shows that
    // the volume stops there.
    engine_->runFrame(FRAME);
    engine_->runFrame(FRAME);
    EXPECT_EQ(heard(), (Heard{1.0f, "Music/two", true}));
    EXPECT_EQ(MusicController::instance()->getNextClip(), nullptr);
}

TEST_F(MusicControllerTest, ComingBackToThePlayingTrackDuringTheFadeKeepsIt) {
    startController();
    enter("one");
    const std::uint64_t started = plays();
    // Two frames of fading, the entering one and one more, bring the volume from 1.0 to 0.5,
    // before the swap to the second track.
    enterAndListen("two", 1);
    EXPECT_EQ(heard(), (Heard{0.5f, "Music/one", true}));

    EXPECT_EQ(enterAndListen("oneAgain", 2),
              (std::vector<Heard>{{0.75f, "Music/one", true}, {1.0f, "Music/one", true}, {1.0f, "Music/one", true}}));
    // An unchanged count proves that the fade was turned round on the running playback and the
    // track was not started anew.
    EXPECT_EQ(plays(), started);
}

TEST_F(MusicControllerTest, SilentWhileAnotherApplicationPlaysAudioAcrossScenesUntilResumedWithout) {
    // Set before the controller is created, so that it finds other audio playing from the start.
    Zanvo::Plugins::Utility::setOtherAudioPlaying(true);
    startController();
    EXPECT_TRUE(MusicController::instance()->getIsOtherAudioPlaying());
    enter("one");
    // Silence here means a source that is not playing. Its volume stays at 1.0 and the clip is
    // still assigned, so the right track is ready to start later.
    EXPECT_EQ(heard(), (Heard{1.0f, "Music/one", false}));
    // The track changes as usual, but nothing is heard.
    const std::vector<Heard> fade = enterAndListen("two", 7);
    EXPECT_EQ(fade[3], (Heard{0.0f, "Music/two", false}));
    EXPECT_EQ(fade.back(), (Heard{1.0f, "Music/two", false}));
    engine_->applicationPause(true);
    engine_->applicationPause(false);
    EXPECT_EQ(heard().playing, false);

    // Clearing the flag does not start the music by itself; the resume below does, at the volume
    // and with the clip reached in silence.
    Zanvo::Plugins::Utility::setOtherAudioPlaying(false);
    engine_->applicationPause(true);
    EXPECT_EQ(heard().playing, false) << "a pause is not a resume";
    engine_->applicationPause(false);
    EXPECT_EQ(heard(), (Heard{1.0f, "Music/two", true}));
    const std::uint64_t started = plays();
    engine_->applicationPause(true);
    engine_->applicationPause(false);
    EXPECT_EQ(plays(), started) << "a resume restarted music that was playing";

    // Other audio starting while the game is away stops the music when the game comes back.
    Zanvo::Plugins::Utility::setOtherAudioPlaying(true);
    engine_->applicationPause(true);
    engine_->applicationPause(false);
    EXPECT_EQ(heard().playing, false);
}

TEST_F(MusicControllerTest, ASecondControllerReportsItselfAndStaysInert) {
    MusicController* first = startController();
    engine::SceneObject& other = engine_->createObject("AnotherHouseKeeper");
    other.addComponent("MusicController");

    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Duplicate instance of singleton MusicController."));
    EXPECT_EQ(MusicController::instance(), first);
    // The duplicate has not given its object an audio source, so a second track cannot sound
    // beside the first.
    EXPECT_EQ(other.getComponent<engine::AudioSource>(), nullptr);
    enter("one");
    EXPECT_EQ(heard(), (Heard{1.0f, "Music/one", true}));
    // Counted after a scene change and a frame, so the duplicate must not repeat its error while
    // the game runs on.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

}  // namespace
