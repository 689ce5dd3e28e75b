#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Zanvo::Plugins {

// What a Game Center bridge does. Until the program installs one (the desktop's GameKitDesktop),
// Game Center reports itself not available and every call is dropped.
class IGameKitBridge {
public:
    virtual ~IGameKitBridge() = default;
    virtual bool isGameCenterAvailable() = 0;
    virtual void logIn(const std::string& callbackObject, const std::string& authenticateSuccessCallback,
                       const std::string& authenticateFailCallback) = 0;
    virtual void setAchievementProgress(const std::string& achievementIdentifier,
                                        double percentComplete) = 0;
    virtual void unlockMultipleAchievements(const std::string& achievementIdentifiers) = 0;
    virtual void resendUnreportedAchievementsIfLoggedIn() = 0;
    virtual void debugResetAchievements() = 0;
    // What was reported for an achievement, where the bridge keeps it; none when it was not.
    virtual std::optional<double> achievementProgress(const std::string&) { return std::nullopt; }
};

class GameKitHandler {
public:
    static bool isGameCenterAvailable();
    static void logIn(const std::string& callbackObject, const std::string& authenticateSuccessCallback,
                      const std::string& authenticateFailCallback);
    static void logIn();
    // percentComplete: the game always reports 100.
    static void setAchievementProgress(const std::string& achievementIdentifier, double percentComplete);
    // Identifiers joined by "," with no spaces.
    static void unlockMultipleAchievements(const std::string& achievementIdentifiers);
    static void resendUnreportedAchievementsIfLoggedIn();
    static void debugResetAchievements();
    // The percentage reported for the achievement, for the trophy room's detail; none when
    // nothing was reported or the bridge keeps no list.
    static std::optional<double> achievementProgress(const std::string& achievementIdentifier);

    // Installs a bridge (tests record the reports); none goes back to "not available".
    static void setBridge(std::unique_ptr<IGameKitBridge> bridge);
};

}  // namespace Zanvo::Plugins
