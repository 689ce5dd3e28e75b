/*
 * Sets up the persistent service object once per engine and from then on keeps asking the services
 * to refresh. The first awake finds no house keeper, so it restores the last used volisk, starts
 * analytics and video ads and creates the object; a later awake in the same engine finds it and
 * requests a refresh instead. The credentials and the identity of the object sit in one shared
 * state, so the credentials have to be set before the first awake reads them.
 */
#include "game/startup/HouseKeeperInit.h"

#include "game/GameController.h"
#include "game/GamePlatform.h"
#include "game/gamecenter/GameKit.h"
#include "game/volisk/VoliskData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/advertising/AdColony.h"
#include "services/analytics/FlurryAnalytics.h"
#include "services/webservice/VoliskConnect.h"

#include <utility>

namespace game {

namespace {

struct StartupState {
    engine::Engine* engine = nullptr;
    std::uint64_t objectId = 0;
    std::string analyticsApiKey;
    std::string adColonyAppId;
    std::string adColonyZoneId;
    std::string chartboostAppId;
    std::string chartboostAppSignature;
};

StartupState& state() {
    static StartupState s;
    return s;
}

}  // namespace

engine::SceneObject* HouseKeeperInit::theHouseKeeper() {
    StartupState& s = state();
    engine::Engine* current = engine::Engine::currentOrNull();
    // The stored engine pointer is compared but not dereferenced, so it may outlive the engine it
    // names.
    if (!current || current != s.engine) return nullptr;
    // Looked up again rather than kept, so a house keeper that is gone is never used; the name
    // and persistence tell it from an object of another engine that happens to share its id.
    for (engine::SceneObject* object : current->objects()) {
        if (object->id() == s.objectId && !object->isDestroyed() && object->isPersistent() &&
            object->name() == HOUSE_KEEPER_NAME) {
            return object;
        }
    }
    return nullptr;
}

void HouseKeeperInit::setAnalyticsApiKey(std::string key) { state().analyticsApiKey = std::move(key); }

void HouseKeeperInit::setAdColonyIds(std::string appId, std::string zoneId) {
    state().adColonyAppId = std::move(appId);
    state().adColonyZoneId = std::move(zoneId);
}

const std::string& HouseKeeperInit::adColonyZoneId() { return state().adColonyZoneId; }

void HouseKeeperInit::setChartboostIds(std::string appId, std::string appSignature) {
    state().chartboostAppId = std::move(appId);
    state().chartboostAppSignature = std::move(appSignature);
}

void HouseKeeperInit::awake() {
    if (theHouseKeeper()) {
        RequestUpdate();
        return;
    }

    if (engine::SceneObject* catalogue = engine().find("VoliskData")) {
        if (const VoliskData* voliskData = catalogue->getComponent<VoliskData>()) {
            GameController::getInstance().loadLastUsedVolisk(*voliskData);
        }
    }

    Zanvo::Common::FlurryAnalytics::FlurryAnalytics::StartSession(state().analyticsApiKey);
    // A second engine in the same process has no house keeper yet and comes through here again,
    // hence the test.
    if (!Zanvo::Plugins::AdColony::AdColony::IsConfigured()) {
        Zanvo::Plugins::AdColony::AdColony::Configure(state().adColonyAppId, {state().adColonyZoneId});
    }

    engine::SceneObject& houseKeeper = engine().createObject(HOUSE_KEEPER_NAME);
    state().engine = &engine();
    state().objectId = houseKeeper.id();
    for (const char* typeName : HOUSE_KEEPER_COMPONENTS) houseKeeper.addComponent(typeName);
    // theHouseKeeper() accepts only a persistent object, so it does not find this one before it is
    // marked, even for a component that asks while being added.
    houseKeeper.markPersistent();

    // Full-screen interstitials stay off; the answer is fixed.
    GameController& controller = GameController::getInstance();
    (void)controller.shouldShowChartBoost();

    if (!controller.isSlowDevice()) GamePlatform::setAntialiasing(4);

    // Starts the interval at set-up; otherwise the time would still be 0 and the first timed
    // refresh would not be measured from here.
    lastRequestUpdateTime = engine().time().realtimeSinceStartup();
}

void HouseKeeperInit::RequestUpdate() {
    // Without a house keeper the time is not stamped either, so once the interval has run out
    // update() tries again on each call.
    if (!theHouseKeeper()) return;
    // Each refresh restarts the interval, whatever caused it: after one on resume at 290 seconds
    // the next timed one is due at 590, not 300.
    lastRequestUpdateTime = engine().time().realtimeSinceStartup();
    if (Zanvo::Plugins::VoliskConnect* connection = Zanvo::Plugins::VoliskConnect::GetTheInstance()) {
        connection->RequestUpdateAll();
    }
    GameKit::requestUpdate();
}

void HouseKeeperInit::update() {
    if (engine().time().realtimeSinceStartup() >= lastRequestUpdateTime + SECONDS_BETWEEN_UPDATEREQUESTS) {
        RequestUpdate();
    }
}

void HouseKeeperInit::onApplicationPause(bool paused) {
    if (!paused) RequestUpdate();
}

}  // namespace game
