/*
 * Forwards each static call to the one installed bridge and does nothing when there is none, so
 * callers need no check of their own. Queries then answer false or no value. The bridge is shared
 * by the whole process and is not locked here.
 */
#include "services/gamecenter/GameKitHandler.h"

#include <utility>

namespace Zanvo::Plugins {

namespace {

// A static inside the function is built on first use, so a bridge can be installed even while
// other globals are still being initialized.
std::unique_ptr<IGameKitBridge>& bridge() {
    static std::unique_ptr<IGameKitBridge> b;
    return b;
}

}  // namespace

bool GameKitHandler::isGameCenterAvailable() {
    return bridge() && bridge()->isGameCenterAvailable();
}

void GameKitHandler::logIn(const std::string& callbackObject,
                           const std::string& authenticateSuccessCallback,
                           const std::string& authenticateFailCallback) {
    if (bridge()) bridge()->logIn(callbackObject, authenticateSuccessCallback, authenticateFailCallback);
}

void GameKitHandler::logIn() {
    // Empty names ask for a sign-in that reports to no object.
    if (bridge()) bridge()->logIn("", "", "");
}

void GameKitHandler::setAchievementProgress(const std::string& achievementIdentifier,
                                            double percentComplete) {
    if (bridge()) bridge()->setAchievementProgress(achievementIdentifier, percentComplete);
}

void GameKitHandler::unlockMultipleAchievements(const std::string& achievementIdentifiers) {
    if (bridge()) bridge()->unlockMultipleAchievements(achievementIdentifiers);
}

void GameKitHandler::resendUnreportedAchievementsIfLoggedIn() {
    if (bridge()) bridge()->resendUnreportedAchievementsIfLoggedIn();
}

void GameKitHandler::debugResetAchievements() {
    if (bridge()) bridge()->debugResetAchievements();
}

std::optional<double> GameKitHandler::achievementProgress(const std::string& achievementIdentifier) {
    return bridge() ? bridge()->achievementProgress(achievementIdentifier) : std::nullopt;
}

// Takes ownership and destroys the previous bridge, so no reference to the old one may be kept
// across this call.
void GameKitHandler::setBridge(std::unique_ptr<IGameKitBridge> b) { bridge() = std::move(b); }

}  // namespace Zanvo::Plugins
