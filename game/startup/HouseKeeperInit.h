#pragma once

#include "engine/Component.h"

#include <string>

namespace game {

// Start-up. The first one of the run creates the persistent "HouseKeeper" object with the
// long-lived service components and starts the analytics session; every one asks the services
// to refresh when it is created, every 300 seconds of real time (paused or not) and when the
// application resumes.
class HouseKeeperInit : public engine::Component {
public:
    static constexpr float SECONDS_BETWEEN_UPDATEREQUESTS = 300.0f;
    static constexpr const char* HOUSE_KEEPER_NAME = "HouseKeeper";
    // In the order they are added; created by registered type name, since most of them live in
    // higher layers.
    static constexpr const char* HOUSE_KEEPER_COMPONENTS[] = {
        "MusicController", "VoliskConnect", "OrientationWatcher", "GameKit", "AdColonyConnect"};

    // The persistent object, or null before the first start-up of this engine.
    static engine::SceneObject* theHouseKeeper();

    // Service credentials are build settings; the program passes them in. The analytics key is
    // never logged.
    static void setAnalyticsApiKey(std::string key);
    static void setAdColonyIds(std::string appId, std::string zoneId);
    static void setChartboostIds(std::string appId, std::string appSignature);
    // The video zone a rewarded-video link plays from.
    static const std::string& adColonyZoneId();

    void RequestUpdate();
    double getLastRequestUpdateTime() const { return lastRequestUpdateTime; }

protected:
    void awake() override;
    void update() override;
    void onApplicationPause(bool paused) override;

private:
    double lastRequestUpdateTime = 0.0;
};

}  // namespace game
