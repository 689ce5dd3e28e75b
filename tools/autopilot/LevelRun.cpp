/*
 * Boots a complete engine that draws and sounds nothing, plays a level or scene in it and reports
 * how the flight ended. Both constructors first reset process-wide state and then share boot();
 * after that the caller installs a pilot or a replay, starts the level and calls play(), or runs
 * frames itself. In a piloted run the engine polls PilotInput, the pilot answers through touch(),
 * and touch() both changes the input and writes the recording. The GameController instance,
 * settings store and screen size are shared by the process, so only one run may exist at a time.
 */
#include "LevelRun.h"

#include "level/LevelLauncher.h"
#include "level/controller/GameSceneController.h"
#include "level/volisk/VoliskBehaviour.h"

#include "game/GameController.h"
#include "game/GamePlatform.h"
#include "menu/framework/MainMenuBehaviour.h"
#include "menu/gui/Globals.h"
#include "services/gamecenter/GameKitDesktop.h"

#include "engine/Engine.h"
#include "engine/AudioBackend.h"
#include "engine/InputBackend.h"
#include "engine/RenderBackend.h"
#include "engine/audio/MixerAudio.h"
#include "engine/EngineRegistration.h"
#include "engine/render/NullRenderer.h"
#include "engine/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/library/ThreadPoolingPump.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Screen.h"

namespace pilot {

std::string RunOutcome::endName() const {
    switch (end) {
        case End::Goal: return "goal";
        case End::Crash: return "crash";
        case End::Water: return "water";
        case End::OutOfBounds: return "out of bounds";
        case End::Time: return "time";
        case End::NotThrown: return "not thrown";
    }
    return "?";
}

// Asks the pilot before each frame, then hands the frame's input in, as a script would.
class LevelRun::PilotInput final : public engine::InputBackend {
public:
    explicit PilotInput(LevelRun& run) : run_(run) {}
    void poll() override {
        // The frame number is stored before the pilot is asked, because touch() stamps it on the
        // events. The pilot is tested first, since calling an empty std::function throws.
        run_.currentFrame_ = run_.engine_->time().frameCount();
        if (run_.pilot_) run_.pilot_(run_, run_.currentFrame_);
        run_.input_->beginFrame();
    }

private:
    LevelRun& run_;
};

LevelRun::LevelRun(const std::filesystem::path& data, const std::filesystem::path& content, int world, int level)
    : world_(world), level_(level) {
    game::GamePlatform::setSceneLoader({});
    game::GameController::destroyInstance();
    // An empty store for each run keeps progress from one attempt out of the next, so attempts can
    // be compared.
    engine::SettingsStore::setCurrent(engine::SettingsStore::openInMemory());
    boot(data, content, SEED);
}

LevelRun::LevelRun(const std::filesystem::path& data, const std::filesystem::path& content, const Boot& settings)
    : world_(0), level_(0) {
    game::GamePlatform::setSceneLoader({});
    game::GameController::destroyInstance();
    // Booting the whole game also passes through the menus, so their run state is reset as well.
    // world_ and level_ stay 0 here: start() and play() use them, startScene() does not.
    menu::MainMenuBehaviour::resetRun();
    Zanvo::Plugins::GameKitHandler::setBridge(std::make_unique<Zanvo::Plugins::GameKitDesktop>());
    engine::SettingsStore::setCurrent(settings.settings.empty() ? engine::SettingsStore::openInMemory()
                                                                : engine::SettingsStore::open(settings.settings.string()));
    boot(data, content, settings.seed);
    engine::ThreadPoolingPump::attach(*engine_);
}

void LevelRun::boot(const std::filesystem::path& data, const std::filesystem::path& content, std::uint64_t seed) {
    engine::Screen::setSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    // This is a global, so a value from an earlier run would otherwise carry over.
    gui::Globals::screenType = gui::ScreenType::_Uninitialized;
    level::LevelLauncher::registerComponents(registry_);
    engine::EngineDef def;
    def.dataFolder = data;
    if (!content.empty()) def.contentFolders.push_back(content);
    def.seed = seed;
    // The engine gets a pointer to registry_, which is declared before engine_ and so outlives it.
    def.registry = &registry_;
    engine_ = std::make_unique<engine::Engine>(def);
    // As the program's headless run: meshes and materials load (the ground's collider is a
    // mesh), nothing is drawn or heard.
    renderer_ = std::make_unique<engine::NullRenderer>();
    engine::registerEngineAssetLoaders(*engine_);
    engine_->setRenderBackend(renderer_.get());
    audio_ = engine::openAudioBackend(*engine_, true);
    engine_->setAudioBackend(audio_.get());
    physics_ = std::make_unique<engine::PhysicsWorld>(*engine_);
    input_ = std::make_unique<engine::Input>();
    // usePilot() dereferences this size, so it has to be set before a pilot is installed.
    recorded_.screen = glm::ivec2(SCREEN_WIDTH, SCREEN_HEIGHT);
}

LevelRun::~LevelRun() {
    // The engine holds raw pointers to backends owned by this object, so they are detached before
    // they are freed. Its objects are cleared while physics, renderer and audio still exist, and
    // physics goes before the engine it was built on. The shared GameController and settings store
    // go last.
    engine_->setInputBackend(nullptr);
    engine_->clear();
    physics_.reset();
    engine_->setRenderBackend(nullptr);
    engine_->setAudioBackend(nullptr);
    audio_.reset();
    renderer_.reset();
    engine_.reset();
    game::GameController::destroyInstance();
    engine::SettingsStore::setCurrent(nullptr);
}

void LevelRun::usePilot(Pilot pilot) {
    pilot_ = std::move(pilot);
    // The screen size goes straight to the input instead of through touch(); the recording carries
    // it in its own screen field.
    input_->apply(engine::InputChange::screen(*recorded_.screen));
    pilotInput_ = std::make_unique<PilotInput>(*this);
    engine_->setInputBackend(pilotInput_.get());
}

void LevelRun::useReplay(engine::InputTimeline timeline) {
    scripted_ = std::make_unique<engine::ScriptedInput>(*engine_, *input_, std::move(timeline));
    engine_->setInputBackend(scripted_.get());
}

bool LevelRun::start(std::string& error) {
    if (!level::LevelLauncher::start(*engine_, world_, level_)) {
        error = "the level does not start (see the log)";
        return false;
    }
    return true;
}

bool LevelRun::startScene(const std::string& scene, std::string& error) {
    if (!level::LevelLauncher::startScene(*engine_, scene)) {
        error = "the scene \"" + scene + "\" does not start (see the log)";
        return false;
    }
    return true;
}

void LevelRun::touch(const engine::InputChange& change) {
    // A change the input refuses is not recorded, so the replay holds only touches that were
    // applied.
    if (!input_->apply(change)) return;
    engine::InputEvent e;
    e.frame = currentFrame_;
    e.finger = change.finger;
    e.position = change.position;
    switch (change.kind) {
        case engine::InputChange::Kind::FingerDown: e.action = engine::InputEvent::Action::Down; break;
        case engine::InputChange::Kind::FingerMove: e.action = engine::InputEvent::Action::Move; break;
        case engine::InputChange::Kind::FingerUp: e.action = engine::InputEvent::Action::Up; break;
        // Other kinds, such as a screen change, are applied but leave no event.
        default: return;
    }
    recorded_.events.push_back(e);
}

level::VoliskBehaviour* LevelRun::disc() const { return engine_->findObjectOfType<level::VoliskBehaviour>(); }

level::GameSceneController* LevelRun::controller() const {
    engine::SceneObject* o = engine_->find("GameSceneController");
    return o ? o->getComponent<level::GameSceneController>() : nullptr;
}

RunOutcome LevelRun::play(std::uint64_t maxFrames) {
    using State = level::VoliskBehaviour::State;
    RunOutcome out;
    bool thrown = false;
    std::uint64_t throwFrame = 0;
    game::GameController& gc = game::GameController::getInstance();
    out.starsForGold = gc.getLevelData(world_, level_).starsForGold;
    // Frames before the disc exists or is thrown count towards maxFrames too. End states are
    // looked at only once the disc has been seen flying, and the loop returns at the first one
    // after that.
    for (std::uint64_t i = 0; i < maxFrames; ++i) {
        engine_->runFrame(FRAME);
        out.frames = i + 1;
        level::VoliskBehaviour* d = disc();
        if (!d) continue;
        const State s = d->getState();
        if (s == State::Flying || s == State::FlyingInTunnel) {
            // Only the first flying frame sets the start of the flight; later ones must not move
            // it.
            if (!thrown) throwFrame = i;
            thrown = true;
            continue;
        }
        if (!thrown) continue;
        switch (s) {
            case State::GoalReached: out.end = RunOutcome::End::Goal; break;
            case State::Crashed: out.end = RunOutcome::End::Crash; break;
            case State::CrashedIntoWater: out.end = RunOutcome::End::Water; break;
            case State::OutOfWorldBounds: out.end = RunOutcome::End::OutOfBounds; break;
            // This continue belongs to the for loop: any other state after the throw just waits
            // for the next frame.
            default: continue;
        }
        // Thrown at i = 120 and ended at i = 420, the flight took 300 frames or 5 seconds, while
        // frames reports 421.
        out.flightSeconds = static_cast<double>(i - throwFrame) * FRAME;
        if (level::GameSceneController* c = controller()) out.stars = c->getStarsPickedUp();
        // Stars picked up before a crash are reported, but earn no medal.
        out.medal = out.goal() ? gc.getMedalForCurrentLevel(out.stars) : game::Medal::None;
        return out;
    }
    // The frames ran out: Time if the disc was still under way, NotThrown if it never flew.
    out.end = thrown ? RunOutcome::End::Time : RunOutcome::End::NotThrown;
    if (level::GameSceneController* c = controller()) out.stars = c->getStarsPickedUp();
    out.flightSeconds = thrown ? static_cast<double>(out.frames - throwFrame) * FRAME : 0.0;
    return out;
}

}  // namespace pilot
