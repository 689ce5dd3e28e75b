// Daily reward, welcome message, review request, one-time popups, shop markers and the
// web service's friend-code and ad-control values.
#include "game/GameController.h"

#include "game/progress/CalendarClock.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "services/analytics/FlurryAnalytics.h"
#include "services/utility/Utility.h"

namespace game {

namespace {

using Zanvo::Common::FlurryAnalytics::FlurryAnalytics;
using Zanvo::Plugins::Utility;

}  // namespace

// Gives the amount paid, or 0 when nothing was. The first run pays nothing, since
// firstTimeTheGameIsRun keeps its value until the saved data is loaded again.
int GameController::awardDailyRewardCoins() {
    if (firstTimeTheGameIsRun) return 0;
    const int today = CalendarClock::dayOfYear();
    if (store().getInt("dailyrewardgiven", -1) == today) return 0;
    // The day is recorded before the coins are added, so a run that ends between the two writes
    // loses a reward instead of paying it twice.
    store().setInt("dailyrewardgiven", today);
    addToPlayerAccountBalance(DAILY_REWARD_AMOUNT);
    return DAILY_REWARD_AMOUNT;
}

// The field silences the message for this run and the stored version for later ones. After an
// update the stored version no longer equals the bundle's, so the message is due again.
void GameController::didShowWelcomeMessage() {
    hasShownWelcomeMessageForThisVersion = true;
    store().setString("lastwelcomemsgversion", Utility::GetBundleVersion());
}

// Three independent blocks, each with its own key: forever, today, this version. One match is
// enough to refuse.
bool GameController::shouldShowReviewRequest() const {
    if (store().getInt("reviewrequest.disabled.forever", 0) != 0) {
        engine::Log::info("shouldShowReviewRequest() Disabled forever");
        return false;
    }
    const int today = CalendarClock::dayOfYear();
    if (store().getInt("reviewrequest.disabled.day", -1) == today) {
        engine::Log::info("shouldShowReviewRequest() Disabled for today. Day of year: " + std::to_string(today));
        return false;
    }
    const std::string version = Utility::GetBundleVersion();
    // Only the last refused version is kept, so the request may return once the bundle version
    // changes.
    if (version != store().getString("reviewrequest.disabled.version", "")) return true;
    engine::Log::info("shouldShowReviewRequest() Disabled for this version: " + version);
    return false;
}

void GameController::disableReviewRequestForToday() {
    store().setInt("reviewrequest.disabled.day", CalendarClock::dayOfYear());
}

void GameController::disableReviewRequestForCurrentVersion() {
    store().setString("reviewrequest.disabled.version", Utility::GetBundleVersion());
}

void GameController::disableReviewRequestForAllEternity() {
    store().setInt("reviewrequest.disabled.forever", 1);
}

bool GameController::hasShownPopupWithId(const std::string& id) const {
    return store().getInt("popupshown." + id, 0) != 0;
}

void GameController::didShowPopupWithId(const std::string& id) { store().setInt("popupshown." + id, 1); }

bool GameController::shouldShowNewItemOverlaysInShop() const {
    // The limit is inclusive: day 0 through day 7 show the markers. The count is worked out in
    // reloadCachedSavedData and does not advance during a run.
    return daysSinceCurrentVersionWasFirstRun <= DAYS_TO_SHOW_NEW_ITEM_OVERLAYS_IN_SHOP;
}

void GameController::onVoliskServerConnectRegisterStart() { friendCodeStatus = VarStatus::InProgress; }

void GameController::onVoliskServerConnectRegisterSuccess(const std::string& code) {
    friendCode = code;
    store().setString("friendcode", code);
    FlurryAnalytics::SetUserId(code);
    friendCodeStatus = VarStatus::OK;
}

void GameController::onVoliskServerConnectRegisterFailed() { friendCodeStatus = VarStatus::RequestFailed; }

// newRefCount is a running total, not an increment. Only the rise over the last total pays, so a
// repeated or lower report adds nothing.
void GameController::onVoliskServerConnectFriendReferenceCountUpdate(int newRefCount) {
    if (newRefCount <= friendCodeRefCount) return;
    // Going from 2 to 5 references pays 3 * 250 = 750 coins. The product is formed in long long
    // because a rise of 8589935 already exceeds int; it is capped on the next line.
    const long long amount = (static_cast<long long>(newRefCount) - friendCodeRefCount) * FRIENDCODE_BONUS;
    const int coins = amount > INT32_MAX ? INT32_MAX : static_cast<int>(amount);
    addToPlayerAccountBalance(coins);
    friendCodeRefCount = newRefCount;
    coinsAddedByFriendReferences += coins;
    store().setInt("friendcode.refcount", newRefCount);
}

void GameController::onVoliskServerConnectFriendCodeEnteredStart() {
    friendCodeEnteredStatus = VarStatus::InProgress;
}

// Status and error code live in memory only; the next load falls back to what "friendcode.used"
// says.
void GameController::onVoliskServerConnectFriendCodeEnteredFailed(int errorCode) {
    friendCodeEnteredStatus = VarStatus::RequestFailed;
    friendCodeEnteredErrorCode = errorCode;
}

void GameController::onVoliskServerConnectFriendCodeEntered() {
    addToPlayerAccountBalance(FRIENDCODE_BONUS);
    coinsAddedByEnterFriendCode += FRIENDCODE_BONUS;
    friendCodeEnteredStatus = VarStatus::OK;
    FlurryAnalytics::LogEvent("Enter Friend Code");
    // This flag is what makes isFriendCodeUsed true again after a restart.
    store().setInt("friendcode.used", 1);
}

void GameController::onVoliskServerConnectAdControlUpdate(int result) {
    engine::Log::info("onVoliskServerConnectAdControlUpdate: " + std::to_string(result));
    appAddControl = result;
    store().setInt("app.adcontrol", result);
}

}  // namespace game
