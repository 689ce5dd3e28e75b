#pragma once

#include "services/gamecenter/GameKitHandler.h"

#include <map>
#include <string>

namespace Zanvo::Plugins {

// The desktop's Game Center: signs in a local player (the desktop user) at once and mirrors the
// reported achievements into a local list in the settings store, so progress is kept across
// runs and the trophy room can show it.
class GameKitDesktop : public IGameKitBridge {
public:
    static constexpr const char* ACHIEVEMENTS_KEY = "gamecenter.local.achievements";
    static constexpr const char* DEFAULT_ALIAS = "Player";

    // The desktop user's name, else "Player".
    static std::string localPlayerAlias();
    // Achievement identifier to percent complete, as stored.
    static std::map<std::string, double> achievements();

    bool isGameCenterAvailable() override { return true; }
    void logIn(const std::string& callbackObject, const std::string& authenticateSuccessCallback,
               const std::string& authenticateFailCallback) override;
    // Progress only grows: a lower report after a higher one keeps the higher.
    void setAchievementProgress(const std::string& achievementIdentifier, double percentComplete) override;
    void unlockMultipleAchievements(const std::string& achievementIdentifiers) override;
    // Every report reaches the local list at once: nothing is left to send again.
    void resendUnreportedAchievementsIfLoggedIn() override {}
    void debugResetAchievements() override;
    std::optional<double> achievementProgress(const std::string& achievementIdentifier) override;

private:
    bool signedIn_ = false;
};

}  // namespace Zanvo::Plugins
