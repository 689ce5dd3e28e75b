/*
 * Keeps achievement progress as one JSON object of identifier to percent, held as text under a
 * single settings key. The store is the only copy: each update reads and parses the whole list,
 * changes it in memory and writes it all back, so nothing is cached between calls. Text that
 * cannot be parsed, or is not an object, reads as an empty list, and the next update then
 * overwrites it. Signing in needs no service; it answers by sending the alias as a message to a
 * named scene object.
 */
#include "services/gamecenter/GameKitDesktop.h"

#include "common/serialization/ZanvoJson.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Zanvo::Plugins {

namespace {

namespace json = Zanvo::Common::Serialization;

constexpr const char* TAG = "GameKitDesktop: ";

// Replaces the whole stored text, so callers must pass the complete list and not just the changed
// entries.
void store(const std::map<std::string, double>& list) {
    json::ValueMap map;
    for (const auto& [id, percent] : list) map.Set(id, json::Value(percent));
    engine::SettingsStore::current().setString(GameKitDesktop::ACHIEVEMENTS_KEY,
                                               json::Parsing::ZanvoJson::Serialize(json::Value(std::move(map))));
}

// Accepts both number types a JSON value can hold, since a whole percentage such as 100 may be
// read as an integer. Anything else clears ok, which tells a wrong type apart from a real 0.
double numberOf(const json::Value& value, bool& ok) {
    ok = true;
    if (const auto* i = value.TryAs<std::int64_t>()) return static_cast<double>(*i);
    if (const auto* d = value.TryAs<double>()) return *d;
    ok = false;
    return 0.0;
}

}  // namespace

std::string GameKitDesktop::localPlayerAlias() {
    const char* user = std::getenv("USER");
    // A USER that is set but empty counts as missing, so the alias is not blank.
    return user && *user ? std::string(user) : std::string(DEFAULT_ALIAS);
}

std::map<std::string, double> GameKitDesktop::achievements() {
    std::map<std::string, double> list;
    const std::string text = engine::SettingsStore::current().getString(ACHIEVEMENTS_KEY, "");
    if (text.empty()) return list;
    json::Value parsed;
    try {
        parsed = json::Parsing::ZanvoJson::Deserialize(text);
    } catch (const std::exception& e) {
        engine::Log::error(std::string(TAG) + "the stored achievements under " + ACHIEVEMENTS_KEY +
                           " cannot be read (" + e.what() + "): starting an empty list");
        return list;
    }
    const auto* map = parsed.TryAs<json::ValueMap>();
    if (!map) {
        engine::Log::error(std::string(TAG) + "the stored achievements under " + ACHIEVEMENTS_KEY +
                           " are not a list of achievements: starting an empty list");
        return list;
    }
    for (const auto& entry : *map) {
        bool ok = false;
        const double percent = numberOf(entry.value, ok);
        // Entries that are not finite numbers are dropped one by one without losing the rest.
        // Out-of-range values are pulled in: a stored 140 reads as 100 and -5 as 0.
        if (ok && std::isfinite(percent)) list[entry.key] = std::clamp(percent, 0.0, 100.0);
    }
    return list;
}

void GameKitDesktop::logIn(const std::string& callbackObject, const std::string& authenticateSuccessCallback,
                           const std::string&) {
    signedIn_ = true;
    const std::string alias = localPlayerAlias();
    engine::Log::info(std::string(TAG) + "signed in the local player " + alias);
    // With either name empty there is nobody to answer, which is how a sign-in without callbacks
    // ends here.
    if (callbackObject.empty() || authenticateSuccessCallback.empty()) return;
    engine::Engine* engine = engine::Engine::currentOrNull();
    engine::SceneObject* target = engine ? engine->find(callbackObject) : nullptr;
    if (!target) {
        engine::Log::error(std::string(TAG) + "no object \"" + callbackObject + "\" to hear " +
                           authenticateSuccessCallback);
        return;
    }
    target->sendMessage(authenticateSuccessCallback, alias);
}

void GameKitDesktop::setAchievementProgress(const std::string& achievementIdentifier, double percentComplete) {
    if (achievementIdentifier.empty() || !std::isfinite(percentComplete)) return;
    std::map<std::string, double> list = achievements();
    // A new identifier is inserted as 0, so the maximum below also works for a first report. With
    // 60 stored, a report of 40 keeps 60 and a report of 250 stores 100.
    double& kept = list[achievementIdentifier];
    kept = std::max(kept, std::clamp(percentComplete, 0.0, 100.0));
    store(list);
}

void GameKitDesktop::unlockMultipleAchievements(const std::string& achievementIdentifiers) {
    std::map<std::string, double> list = achievements();
    std::size_t start = 0;
    while (start <= achievementIdentifiers.size()) {
        // The last piece has no comma, so find gives npos and min turns it into the text's length;
        // npos + 1 would wrap to 0 and loop forever. For "a,b" the pieces are [0,1) and [2,3),
        // then start is 4 and the loop ends. Doubled or trailing commas give empty pieces, which
        // are skipped.
        const std::size_t end = std::min(achievementIdentifiers.find(',', start), achievementIdentifiers.size());
        const std::string id = achievementIdentifiers.substr(start, end - start);
        if (!id.empty()) list[id] = 100.0;
        start = end + 1;
    }
    store(list);
}

void GameKitDesktop::debugResetAchievements() { engine::SettingsStore::current().deleteKey(ACHIEVEMENTS_KEY); }

std::optional<double> GameKitDesktop::achievementProgress(const std::string& achievementIdentifier) {
    const std::map<std::string, double> list = achievements();
    const auto found = list.find(achievementIdentifier);
    if (found == list.end()) return std::nullopt;
    return found->second;
}

}  // namespace Zanvo::Plugins
