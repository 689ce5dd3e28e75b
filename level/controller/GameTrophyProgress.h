#pragma once

#include "level/controller/LevelTrophyProgress.h"

#include "engine/Ref.h"

#include <functional>

namespace game {
class GameController;
class TrophyData;
}  // namespace game

namespace level {

// The level's trophy progress as GameController stores it, for the level being played. Without
// a trophy catalogue no trophy is unlocked, reset or repaired; medals are still stored. Unlocks
// go through the function given, so that they count for the level as any other unlock.
class GameTrophyProgress final : public LevelTrophyProgress {
public:
    using Unlock = std::function<void(game::TrophyReferenceId)>;

    GameTrophyProgress(game::GameController& gameController, engine::Ref<game::TrophyData> trophyData, Unlock unlock)
        : gameCont_(gameController), trophyData_(trophyData), unlock_(std::move(unlock)) {}

    game::WorldTheme currentTheme() const override;
    game::WorldType currentWorldType() const override;
    bool isLastLevelOfWorld() const override;
    bool hasMedalInAllLevelsOfWorld() const override;
    game::TrophyReferenceId worldCompleteTrophy() const override;
    game::Medal bestMedal() const override;
    void setBestMedal(game::Medal medal) override;
    bool hasGoldInAllLevels(game::WorldTheme theme) const override;
    bool isUnlocked(game::TrophyReferenceId trophy) const override;
    void unlock(game::TrophyReferenceId trophy) override;
    void resetProgress(game::TrophyReferenceId trophy) override;
    std::string trophyName(game::TrophyReferenceId trophy) const override;
    bool isGoldRepairDue() const override;
    void goldRepairDone() override;

private:
    game::GameController& gameCont_;
    engine::Ref<game::TrophyData> trophyData_;
    Unlock unlock_;
};

}  // namespace level
