#include "game/gamecenter/GameKit.h"

#include "game/GameController.h"
#include "game/trophy/TrophyData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/gamecenter/GameKitHandler.h"

namespace game {

GameKit* GameKit::instance = nullptr;

GameKit::~GameKit() {
    if (instance == this) instance = nullptr;
}

void GameKit::awake() {
    onMessage("gameCenterLoginOk", &GameKit::gameCenterLoginOk);
    onMessage("gameCenterLoginFail", &GameKit::gameCenterLoginFail);
}

void GameKit::start() {
    // A second copy (a scene loaded again) says so and leaves the first as the instance.
    if (instance && instance != this) {
        engine::Log::error("GameKit already instantiated");
    } else {
        instance = this;
    }
    (void)getTrophyData();
}

const TrophyData* GameKit::getTrophyData() const {
    engine::SceneObject* holder = engine().find("TrophyData");
    const TrophyData* trophyData = holder ? holder->getComponent<TrophyData>() : nullptr;
    if (!trophyData) engine::Log::error("GameKit could not find the \"TrophyData\" object");
    return trophyData;
}

void GameKit::requestUpdate() { Zanvo::Plugins::GameKitHandler::resendUnreportedAchievementsIfLoggedIn(); }

void GameKit::logIn() {
    Zanvo::Plugins::GameKitHandler::logIn(sceneObject().name(), "gameCenterLoginOk", "gameCenterLoginFail");
}

void GameKit::gameCenterLoginOk(const std::string&) {
    // Without a catalogue the sync waits for a later sign-in; the once-only flag stays unset.
    if (const TrophyData* trophyData = getTrophyData()) {
        GameController::getInstance().syncTrophiesToGameCenterIfNeeded(*trophyData);
    }
}

void GameKit::gameCenterLoginFail(const std::string&) {}

}  // namespace game
