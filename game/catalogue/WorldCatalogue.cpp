/*
 * Loads the world catalogue in two passes and returns it whole or not at all. The first pass walks
 * the JSON tree, fills worlds and levels through tables of named fields, and notes where each
 * value starts. The second pass checks rules that span fields or entries, and uses those notes to
 * point at the culprit. Both passes report through refuse(), which puts the current label in front
 * of the message, so the label has to be set before anything that can fail.
 */
#include "game/catalogue/WorldCatalogue.h"

#include "game/catalogue/CatalogueFieldCodecs.h"

#include "engine/BindContext.h"
#include "engine/DataFile.h"
#include "engine/DataFolder.h"
#include "engine/FieldCodec.h"
#include "engine/Log.h"

#include <functional>
#include <map>
#include <span>
#include <utility>

namespace game {

namespace {

using engine::JsonNode;

// Where an entry and each of its fields start, for faults found once the whole file is read.
struct Places {
    std::size_t entry = 0;
    // Holds only the fields the file names. std::less<> lets of() search with a string_view
    // without building a string.
    std::map<std::string, std::size_t, std::less<>> fields;

    // A field left out has no place of its own, so a fault about its default value points at the
    // start of the entry.
    std::size_t of(std::string_view field) const {
        const auto it = fields.find(field);
        return it != fields.end() ? it->second : entry;
    }
};

// One row of a field table: the key, whether it must be present, and the reader that stores its
// value and returns false on a fault.
struct Field {
    const char* name;
    bool required;
    std::function<bool(const JsonNode&)> read;
};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The name member of an entry not read yet, for naming the entry in a fault.
std::string nameOf(const JsonNode& entry, const char* member) {
    // An entry that is no object, or whose name is missing or not a string, gives an empty text,
    // so the label falls back to the bare index. The fault itself is left to readFields(). The
    // leading space belongs to the result, as callers append it straight after the index.
    const JsonNode* name = entry.isObject() ? entry.find(member) : nullptr;
    return name && name->isString() ? " " + quoted(name->string) : std::string();
}

// Matches the wording readWorld() builds from the raw node, so both passes name a world alike, for
// example: world 2 "Harbour". An empty name is dropped here, while nameOf() would still show its
// quotes.
std::string worldLabel(std::size_t index, const std::string& name) {
    return "world " + std::to_string(index) + (name.empty() ? std::string() : " " + quoted(name));
}

std::string levelLabel(const std::string& world, std::size_t index, const std::string& name) {
    return world + ", level " + std::to_string(index) + (name.empty() ? std::string() : " " + quoted(name));
}

// Reads one file. Values are read by the engine's field codecs, so a fault reads as it does in
// any data file, with the entry and field in front; the first fault refuses the file.
class WorldCatalogueReader : public engine::BindContext {
public:
    // Keeps a reference to the file, so the file must outlive the reader.
    explicit WorldCatalogueReader(const engine::DataFile& file) : file_(file) {}

    // Meant for one call per reader: the places gathered here and the refused flag are not reset.
    // On a fault the worlds read so far are dropped with the local vector.
    std::optional<std::vector<WorldStaticData>> read() {
        const JsonNode& root = file_.root();
        if (!root.isObject()) {
            refuse(root.offset, "the world catalogue holds one object with the field 'worlds'");
            return std::nullopt;
        }
        const JsonNode* list = nullptr;
        // Unknown keys are looked for before a missing list, so a misspelt {"world": []} is
        // reported as an unknown field 'world', while {} is reported as lacking 'worlds'.
        for (const JsonNode::Member& m : root.members) {
            if (m.key != "worlds") {
                refuse(m.keyOffset, "unknown field '" + m.key + "'");
                return std::nullopt;
            }
            list = &m.value;
        }
        if (!list) {
            refuse(root.offset, "field 'worlds' is missing");
            return std::nullopt;
        }
        // Until here the label is empty and messages stand without a prefix; from now on they name
        // the list or an entry in it.
        label_ = "worlds";
        if (!list->isArray()) {
            engine::fieldcodec::wrongKind(*list, "an array of worlds", *this);
            return std::nullopt;
        }
        if (list->items.empty()) {
            refuse(list->offset, "there are no worlds");
            return std::nullopt;
        }
        std::vector<WorldStaticData> worlds;
        for (std::size_t i = 0; i < list->items.size(); ++i) {
            // These are only starting values: every world field is required, so a world that is
            // read successfully has had each of them replaced.
            WorldStaticData world("", "", WorldType::Normal, 0, 0, TrophyReferenceId::CompleteLeisure1,
                                  WorldTheme::Undefined);
            if (!readWorld(i, list->items[i], world)) return std::nullopt;
            worlds.push_back(std::move(world));
        }
        // Has to wait for the last world, because a scene, trophy, save key or disc may clash with
        // one in an earlier world.
        if (!checkRules(worlds)) return std::nullopt;
        return worlds;
    }

    bool checking() const override { return false; }
    // Returns false through refuse(), so a failing read can report and give up in one statement.
    // The label set before the read tells which entry and field it was.
    bool fail(const JsonNode& at, const std::string& what) override { return refuse(at.offset, what); }
    void missing(const JsonNode& at, const std::string& what) override { refuse(at.offset, what); }
    Target resolve(const std::string&) override { return {}; }
    bool loadTemplate(const JsonNode& at, const std::string&, engine::TemplateRef&) override {
        return fail(at, "the world catalogue names no templates");
    }
    bool checkAssetPath(const JsonNode& at, const std::string&) override {
        return fail(at, "the world catalogue names no files");
    }
    std::shared_ptr<void> asset(std::type_index, const std::string&) override { return {}; }

private:
    // Logs the first fault only; later calls just return false. With the label set to world 2
    // "Harbour", unlockCost, a cost of -5 ends in: unlockCost: -5 is negative.
    bool refuse(std::size_t offset, const std::string& what) {
        if (!refused_) engine::Log::error(file_.errorAt(offset, label_.empty() ? what : label_ + ": " + what).message());
        refused_ = true;
        return false;
    }

    // For the second pass, where the label still holds what reading left behind; it is replaced
    // before the fault is logged.
    bool refuseField(const std::string& entry, const Places& at, const char* field, const std::string& what) {
        label_ = entry + ", " + field;
        return refuse(at.of(field), what);
    }

    // The type of the target picks the codec, and this reader goes along as the context that
    // receives its faults.
    template <class V> bool value(const JsonNode& node, V& out) { return engine::FieldCodec<V>::read(node, out, *this); }

    // Shared by worlds and levels. Members may come in any order: each is matched to its row and
    // read at once, and required rows are checked after the loop. For a world, reading "levels"
    // calls this again for each level.
    bool readFields(const JsonNode& node, const std::string& entry, const char* what, std::span<const Field> fields,
                    Places& places) {
        label_ = entry;
        // Set before the kind check and the members, since of() falls back to it.
        places.entry = node.offset;
        if (!node.isObject()) return engine::fieldcodec::wrongKind(node, what, *this);
        for (const JsonNode::Member& m : node.members) {
            const Field* field = nullptr;
            // Keeps the first row whose name matches; null after the loop means the key is not in
            // the table.
            for (const Field& f : fields) field = !field && m.key == f.name ? &f : field;
            if (!field) {
                label_ = entry;
                return refuse(m.keyOffset, "unknown field '" + m.key + "'");
            }
            // Notes the value's place rather than the key's, so a later rule fault points at the
            // value to change.
            places.fields[m.key] = m.value.offset;
            label_ = entry + ", " + m.key;
            // No message here, as the field's reader reports its own fault.
            if (!field->read(m.value)) return false;
        }
        // The label still names the last field, or a nested level's entry after "levels". A
        // missing field belongs to this entry, so the label goes back to it.
        label_ = entry;
        for (const Field& f : fields) {
            if (f.required && !places.fields.count(f.name)) {
                return refuse(node.offset, "field '" + std::string(f.name) + "' is missing");
            }
        }
        return true;
    }

    bool readWorld(std::size_t index, const JsonNode& node, WorldStaticData& world) {
        // Taken from the raw node, since worldName may come late in the object and faults before
        // it should still name the world.
        const std::string entry = "world " + std::to_string(index) + nameOf(node, "worldName");
        // One slot is added to both lists per world, before anything is read, so they stay in step
        // with the world's index. readLevels() relies on levelPlaces_.back() being this world's
        // slot.
        worldPlaces_.emplace_back();
        levelPlaces_.emplace_back();
        // The readers capture local variables by reference, which holds because the table is used
        // only in the call below.
        const Field fields[] = {
            {"worldName", true, [&](const JsonNode& n) { return value(n, world.worldName); }},
            {"sceneName", true, [&](const JsonNode& n) { return value(n, world.sceneName); }},
            {"type", true, [&](const JsonNode& n) { return value(n, world.type); }},
            {"unlockCost", true, [&](const JsonNode& n) { return value(n, world.unlockCost); }},
            {"unlockLevel", true, [&](const JsonNode& n) { return value(n, world.unlockLevel); }},
            {"completionTrophy", true, [&](const JsonNode& n) { return value(n, world.completionTrophy); }},
            {"theme", true, [&](const JsonNode& n) { return value(n, world.theme); }},
            {"levels", true, [&](const JsonNode& n) { return readLevels(n, entry, world); }},
        };
        // The reference to the last slot stays valid during the call, because worldPlaces_ does
        // not grow while a world's own fields and levels are read.
        return readFields(node, entry, "a world entry", fields, worldPlaces_.back());
    }

    // Runs as the reader of the "levels" field, so the world's sceneName or type may not have been
    // read yet. Rules that need them, such as the save key, are left to checkRules().
    bool readLevels(const JsonNode& node, const std::string& worldEntry, WorldStaticData& world) {
        if (!node.isArray()) return engine::fieldcodec::wrongKind(node, "an array of levels", *this);
        for (std::size_t i = 0; i < node.items.size(); ++i) {
            const JsonNode& item = node.items[i];
            const std::string entry = worldEntry + ", level " + std::to_string(i) + nameOf(item, "levelName");
            // Optional fields missing from the file keep these defaults: type Normal, unlockLevel
            // 0, no own scene, no disc and theme Undefined.
            LevelStaticData level("", "", 0, 0, 0);
            const Field fields[] = {
                {"levelName", true, [&](const JsonNode& n) { return value(n, level.levelName); }},
                {"sceneLevelRootObjectName", true,
                 [&](const JsonNode& n) { return value(n, level.sceneLevelRootObjectName); }},
                {"starsForBronze", true, [&](const JsonNode& n) { return value(n, level.starsForBronze); }},
                {"starsForSilver", true, [&](const JsonNode& n) { return value(n, level.starsForSilver); }},
                {"starsForGold", true, [&](const JsonNode& n) { return value(n, level.starsForGold); }},
                {"type", false, [&](const JsonNode& n) { return value(n, level.type); }},
                {"unlockLevel", false, [&](const JsonNode& n) { return value(n, level.unlockLevel); }},
                {"sceneName", false,
                 [&](const JsonNode& n) {
                     // Read into a plain string first, then stored. A scene given as "" thus
                     // becomes a present but empty value, which checkRules() can tell from a field
                     // left out and refuse.
                     std::string scene;
                     if (!value(n, scene)) return false;
                     level.sceneName = std::move(scene);
                     return true;
                 }},
                {"unlocksVolisk", false, [&](const JsonNode& n) { return value(n, level.unlocksVolisk); }},
                {"worldThemeOverride", false, [&](const JsonNode& n) { return value(n, level.worldThemeOverride); }},
            };
            // Added before the read so the level's index here equals its index in world.levels;
            // checkRules() looks both up with the same number.
            levelPlaces_.back().emplace_back();
            if (!readFields(item, entry, "a level entry", fields, levelPlaces_.back().back())) return false;
            world.addLevel(std::move(level));
        }
        return true;
    }

    // Walks worlds and levels in file order and stops at the first broken rule. The maps remember
    // who first used each scene, trophy, save key and disc, so a clash is reported at the later
    // entry and names the earlier one.
    bool checkRules(const std::vector<WorldStaticData>& worlds) {
        struct Holder {
            std::size_t world;
            std::size_t level;
        };
        std::map<std::string, std::size_t> purchaseKeys;
        std::map<TrophyReferenceId, std::size_t> trophies;
        std::map<std::string, Holder> levelKeys;
        std::map<VoliskReferenceId, Holder> discs;
        // Builds the earlier level's full label from its two indices, and is called only when a
        // clash is found.
        const auto levelEntry = [&](const Holder& h) {
            const WorldStaticData& world = worlds[h.world];
            return levelLabel(worldLabel(h.world, world.worldName), h.level, world.levels[h.level].levelName);
        };

        for (std::size_t w = 0; w < worlds.size(); ++w) {
            const WorldStaticData& world = worlds[w];
            const Places& at = worldPlaces_[w];
            const std::string entry = worldLabel(w, world.worldName);
            if (world.worldName.empty()) return refuseField(entry, at, "worldName", "is empty");
            if (world.sceneName.empty()) return refuseField(entry, at, "sceneName", "is empty");
            if (world.unlockCost < 0) {
                return refuseField(entry, at, "unlockCost", std::to_string(world.unlockCost) + " is negative");
            }
            if (world.unlockLevel < 0) {
                return refuseField(entry, at, "unlockLevel", std::to_string(world.unlockLevel) + " is negative");
            }
            if (world.levels.empty()) return refuseField(entry, at, "levels", "the world has no levels");
            // emplace leaves an existing entry alone and returns it. If worlds 0 and 2 share a
            // scene, the second emplace yields world 0, which the message then names.
            const auto [scene, newScene] = purchaseKeys.emplace(world.sceneName, w);
            if (!newScene) {
                return refuseField(entry, at, "sceneName",
                                   quoted(world.sceneName) + " is also the scene of " +
                                       worldLabel(scene->second, worlds[scene->second].worldName) +
                                       ", and a world's purchase is saved under its scene");
            }
            const auto [trophy, newTrophy] = trophies.emplace(world.completionTrophy, w);
            if (!newTrophy) {
                return refuseField(entry, at, "completionTrophy",
                                   std::string(trophyReferenceIdName(world.completionTrophy)) +
                                       " is also the trophy of " +
                                       worldLabel(trophy->second, worlds[trophy->second].worldName));
            }

            for (std::size_t l = 0; l < world.levels.size(); ++l) {
                const LevelStaticData& level = world.levels[l];
                const Places& lat = levelPlaces_[w][l];
                const std::string lentry = levelLabel(entry, l, level.levelName);
                if (level.levelName.empty()) return refuseField(lentry, lat, "levelName", "is empty");
                if (level.sceneLevelRootObjectName.empty()) {
                    return refuseField(lentry, lat, "sceneLevelRootObjectName", "is empty");
                }
                // getSceneNameOf() would treat an empty scene like none at all, so it is refused
                // here to keep the file unambiguous.
                if (level.sceneName && level.sceneName->empty()) {
                    return refuseField(lentry, lat, "sceneName",
                                       "is empty (leave the field out to play in the world's scene)");
                }
                // This and the next two checks together give 0 <= bronze <= silver <= gold. Equal
                // thresholds pass: 3, 3, 5 is accepted, while 3, 2, 5 stops at silver with: 2 is
                // below starsForBronze (3).
                if (level.starsForBronze < 0) {
                    return refuseField(lentry, lat, "starsForBronze",
                                       std::to_string(level.starsForBronze) + " is negative");
                }
                if (level.starsForSilver < level.starsForBronze) {
                    return refuseField(lentry, lat, "starsForSilver",
                                       std::to_string(level.starsForSilver) + " is below starsForBronze (" +
                                           std::to_string(level.starsForBronze) + ")");
                }
                if (level.starsForGold < level.starsForSilver) {
                    return refuseField(lentry, lat, "starsForGold",
                                       std::to_string(level.starsForGold) + " is below starsForSilver (" +
                                           std::to_string(level.starsForSilver) + ")");
                }
                if (level.type == LevelType::UnlockedByPlayerLevel && level.unlockLevel < 1) {
                    return refuseField(lentry, lat, "unlockLevel",
                                       std::to_string(level.unlockLevel) +
                                           " opens the level at no player level; a level of type "
                                           "UnlockedByPlayerLevel needs 1 or more");
                }
                // Also catches a forgotten type: a level with only "unlockLevel": 5 is Normal by
                // default and is refused, so the number is not silently ignored.
                if (level.type == LevelType::Normal && level.unlockLevel != 0) {
                    return refuseField(lentry, lat, "unlockLevel",
                                       std::to_string(level.unlockLevel) +
                                           " is set, but a level of type Normal opens with the medal of the "
                                           "level before");
                }
                // A Bonus level without a type gets this far as Normal with unlockLevel 0. As
                // "type" has no noted place, the fault points at the start of the level entry.
                if (world.type == WorldType::Bonus && level.type != LevelType::UnlockedByPlayerLevel) {
                    return refuseField(lentry, lat, "type",
                                       "a level of a Bonus world opens with the player level "
                                       "(UnlockedByPlayerLevel)");
                }
                // Compares finished keys across all worlds, since a level with its own scene can
                // meet a level of another world. Scene "A.B" with root "C" and scene "A" with root
                // "B.C" also collide, both giving "lvl.A.B.C".
                const std::string key = world.getLevelSaveKeyPrefix(level);
                const auto [holder, newKey] = levelKeys.emplace(key, Holder{w, l});
                if (!newKey) {
                    return refuseField(lentry, lat, "sceneLevelRootObjectName",
                                       quoted(key) + " is also the save key of " + levelEntry(holder->second));
                }
                // None is left out of the map, as any number of levels may give no disc.
                if (level.unlocksVolisk != VoliskReferenceId::None) {
                    const auto [giver, newDisc] = discs.emplace(level.unlocksVolisk, Holder{w, l});
                    if (!newDisc) {
                        return refuseField(lentry, lat, "unlocksVolisk",
                                           std::string(voliskReferenceIdName(level.unlocksVolisk)) +
                                               " is also given by " + levelEntry(giver->second));
                    }
                }
            }
        }
        return true;
    }

    const engine::DataFile& file_;
    // The entry, and the field if there is one, that the next fault is about.
    std::string label_;
    bool refused_ = false;
    std::vector<Places> worldPlaces_;
    // Indexed by world, then level, in step with the worlds being read.
    std::vector<std::vector<Places>> levelPlaces_;
};

}  // namespace

// Three stages can fail: reading the text, parsing it, and building the catalogue. Each logs its
// own reason, so a caller only has to test for an empty result.
std::optional<std::vector<WorldStaticData>> loadWorldCatalogue(const engine::DataFolder& folder,
                                                               const std::string& path) {
    std::string text;
    std::string reason;
    if (!folder.read(path, text, reason)) {
        engine::Log::error(path + ": " + reason);
        return std::nullopt;
    }
    engine::DataError error;
    const std::shared_ptr<const engine::DataFile> file = engine::DataFile::parse(path, std::move(text), error);
    if (!file) {
        engine::Log::error(error.message());
        return std::nullopt;
    }
    // The local shared pointer keeps the parsed file alive while the temporary reader works on it.
    return WorldCatalogueReader(*file).read();
}

}  // namespace game
