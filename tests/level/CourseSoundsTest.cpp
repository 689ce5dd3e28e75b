// What a player hears on the test course: the sounds its objects and the disc start, as the
// audio backend without a device records them. The course's data folder gets a small stand-in
// file for each sound it names, so every clip loads.
#include "LevelFixture.h"
#include "support/SilentWav.h"

#include "engine/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace level_test {

namespace {

const char* const COURSE_SOUNDS[] = {
    "Music/leisure", "Sounds/throw", "Sounds/flight_loop", "Sounds/boost", "Sounds/speedzone_enter",
    "Sounds/speedzone_loop", "Sounds/tunnel_enter", "Sounds/tunnel_loop", "Sounds/tunnel_exit", "Sounds/star",
    "Sounds/coin", "Sounds/level_end", "Sounds/medal_gold", "Sounds/medal_silver", "Sounds/medal_bronze",
    "Sounds/crash", "Sounds/crash_ground", "Sounds/splash", "Sounds/level_failed", "Sounds/click",
};

}  // namespace

class CourseSoundsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        data_ = copyOfData();
        for (const char* sound : COURSE_SOUNDS) {
            const std::filesystem::path file = data_ / (std::string(sound) + ".wav");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << test_support::silentWav(0.01);
        }
    }

    void TearDown() override {
        if (audio_) engine().setAudioBackend(nullptr);
        LevelFixture::TearDown();
        audio_.reset();
    }

    // A fresh engine with sound on the course's data.
    void startWithSound() {
        startEngine(data_);
        audio_ = std::make_unique<engine::NullAudio>(engine());
        engine().setAudioBackend(audio_.get());
    }

    // "clip on object" for every sound started so far, oldest first.
    std::vector<std::string> heard() const {
        std::vector<std::string> out;
        for (const engine::NullAudio::Played& p : audio_->played()) out.push_back(p.clip + " on " + p.source);
        return out;
    }
    // How often a clip started, anywhere or (given "clip on object") on one object.
    int count(const std::string& sound) const {
        const auto& played = audio_->played();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const engine::NullAudio::Played& p) {
            return p.clip == sound || p.clip + " on " + p.source == sound;
        }));
    }

    std::filesystem::path data_;
    std::unique_ptr<engine::NullAudio> audio_;
};

// True when `expected` appears in `all` in this order, other sounds in between allowed.
::testing::AssertionResult inOrder(const std::vector<std::string>& all, const std::vector<std::string>& expected) {
    auto at = all.begin();
    for (const std::string& e : expected) {
        at = std::find(at, all.end(), e);
        if (at == all.end()) {
            std::string list;
            for (const std::string& s : all) list += "\n  " + s;
            return ::testing::AssertionFailure() << "missing (in order) \"" << e << "\"; heard:" << list;
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(CourseSoundsTest, TheScriptedFlightSoundsFromTheThrowToTheGoldMedal) {
    startWithSound();
    useScript(level::LevelLauncher::TEST_COURSE_INPUT);
    ASSERT_TRUE(level::LevelLauncher::startScene(engine(), level::LevelLauncher::TEST_COURSE_SCENE));
    frames(1);
    // A trophy trigger sounds when it awards its trophy, if it has a sound of its own.
    auto* wheel = engine().find("FerrisWheel")->addComponent<engine::AudioSource>();
    wheel->setPlayOnAwake(false);
    wheel->setClip(engine().resources().load<engine::SoundClip>("Sounds/star"));
    for (int i = 0; i < 800; ++i) frames(1);
    ASSERT_TRUE(disc()->isGoalReached());

    EXPECT_TRUE(inOrder(heard(), {
                                     "Music/leisure on HouseKeeper",
                                     "Sounds/throw on Volisk",
                                     "Sounds/flight_loop on FlightSound",
                                     "Sounds/boost on BoostRing",
                                     "Sounds/speedzone_enter on Volisk",
                                     "Sounds/speedzone_loop on SpeedzoneLoop",
                                     "Sounds/tunnel_enter on Volisk",
                                     "Sounds/tunnel_loop on TunnelLoop",
                                     "Sounds/tunnel_exit on Volisk",
                                     "Sounds/tunnel_enter on Volisk",
                                     "Sounds/tunnel_loop on TunnelLoop",
                                     "Sounds/tunnel_exit on Volisk",
                                     "Sounds/star on FerrisWheel",
                                     "Sounds/level_end on GameSceneController",
                                     "Sounds/medal_gold on GameSceneController",
                                 }));
    // Every star and coin picked up chimes on the controller.
    EXPECT_EQ(count("Sounds/star on GameSceneController") + count("Sounds/coin"), controller()->getStarsPickedUp());
    EXPECT_EQ(count("Sounds/coin"), controller()->getCoinsPickedUp());
    EXPECT_EQ(count("Music/leisure"), 1) << "the music started again";
    for (const char* failed : {"Sounds/level_failed", "Sounds/crash", "Sounds/crash_ground", "Sounds/splash"}) {
        EXPECT_EQ(count(failed), 0) << failed;
    }
}

// "Sound off" in the options is heard: every sound of the flight plays at volume 0, and turning
// it on again brings them back at their own volume.
TEST_F(CourseSoundsTest, SoundOffSilencesWhatTheBackendPlays) {
    startWithSound();
    if (gc().isSoundOn()) gc().toggleSound();
    useScript(level::LevelLauncher::TEST_COURSE_INPUT);
    ASSERT_TRUE(level::LevelLauncher::startScene(engine(), level::LevelLauncher::TEST_COURSE_SCENE));
    for (int i = 0; i < 200; ++i) frames(1);
    ASSERT_GT(count("Sounds/throw"), 0);
    for (const engine::NullAudio::Played& p : audio_->played()) EXPECT_EQ(p.volume, 0.0f) << p.clip;

    gc().toggleSound();
    audio_->clearPlayed();
    for (int i = 0; i < 200; ++i) frames(1);
    ASSERT_FALSE(audio_->played().empty());
    for (const engine::NullAudio::Played& p : audio_->played()) EXPECT_GT(p.volume, 0.0f) << p.clip;
}

// The level-end sound plays at the end of every attempt; the fanfare is part of the medal
// sounds, so a failed attempt never plays it.
TEST_F(CourseSoundsTest, AFailedAttemptEndsWithItsCrashAndTheFailedSoundNeverTheFanfare) {
    struct Case {
        const char* name;
        std::function<void()> fly;
        const char* crash;
    };
    const Case cases[] = {
        // Hard right from the start: into the rock wall beside the first stretch.
        {"wall", [this] { steer(+1, 40); }, "Sounds/crash on Volisk"},
        // Straight down into the meadow.
        {"ground",
         [this] {
             frames(20);
             disc()->transform().setPosition({0.0f, 4.0f, 120.0f});
             body().setVelocity({0.0f, -120.0f, 40.0f});
         },
         "Sounds/crash_ground on Volisk"},
        // Hard left: out over the lake, where the disc runs out of speed and falls in.
        {"water", [this] { steer(-1, 70); }, "Sounds/splash on Volisk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithSound();
        openCourse();
        throwDisc();
        c.fly();
        for (int i = 0; i < 60 * 20 && disc()->getState() == level::VoliskBehaviour::State::Flying; ++i) frames(1);
        frames(2);
        ASSERT_EQ(controller()->getLevelState(), level::LevelState::ShowingLevelEndScreen);
        const std::vector<std::string> all = heard();
        for (const std::string& sound : {std::string(c.crash), std::string("Sounds/level_failed on GameSceneController"),
                                         std::string("Sounds/level_end on GameSceneController")}) {
            EXPECT_NE(std::find(all.begin(), all.end(), sound), all.end()) << sound;
        }
        EXPECT_EQ(count("Sounds/goal"), 0);
        EXPECT_EQ(count("Sounds/medal_gold") + count("Sounds/medal_silver") + count("Sounds/medal_bronze"), 0);
    }
}

}  // namespace level_test
