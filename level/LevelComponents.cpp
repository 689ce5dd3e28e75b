#include "level/LevelComponents.h"

#include "level/camera/CameraScript.h"
#include "level/controller/GameSceneController.h"
#include "level/objects/BoostPulse.h"
#include "level/objects/Booster.h"
#include "level/objects/FanBehaviour.h"
#include "level/objects/GoalBehaviour.h"
#include "level/objects/GoalReachedTargets.h"
#include "level/objects/ScaleDownTrigger.h"
#include "level/objects/SpeedzoneBehaviour.h"
#include "level/objects/StarScript.h"
#include "level/objects/TrophyTrigger.h"
#include "level/objects/TunnelEntry.h"
#include "level/objects/TunnelTargetPath.h"
#include "level/objects/WaterRingsBehaviour.h"
#include "level/objects/WorldBound.h"
#include "level/screens/GUILevelStartBehaviour.h"
#include "level/screens/GUITrophyPopupBehaviour.h"
#include "level/screens/GuiTextShadow.h"
#include "level/screens/LevelBar.h"
#include "level/screens/LevelCompleteBehaviour.h"
#include "level/screens/LevelHud.h"
#include "level/screens/PauseMenuBehaviour.h"
#include "level/screens/ResumeCountdownBehaviour.h"
#include "level/screens/TutorialBehaviour.h"
#include "level/volisk/VoliskBehaviour.h"

#include "menu/widgets/TopBannerBehaviour.h"

#include "engine/ComponentRegistry.h"

namespace level {

namespace {

// Marks the spawn point in a scene; it only draws in an editor.
class SpawnPointGizmo : public engine::Component {};

}  // namespace

void registerLevelComponents(engine::ComponentRegistry& registry) {
    registry.add<GameSceneController>("GameSceneController");
    registry.add<LevelHud>("LevelHud");
    registry.add<GUILevelStartBehaviour>("GUILevelStartBehaviour");
    registry.add<GUITrophyPopupBehaviour>("GUITrophyPopupBehaviour");
    registry.add<LevelBar>("LevelBar");
    registry.add<GuiTextShadow>("GuiTextShadow");
    registry.add<LevelCompleteBehaviour>("LevelCompleteBehaviour");
    registry.add<PauseMenuBehaviour>("PauseMenuBehaviour");
    registry.add<ResumeCountdownBehaviour>("ResumeCountdownBehaviour");
    registry.add<TutorialBehaviour>("TutorialBehaviour");
    // The menus' registry is the menu engineer's; the banner is the level's to use until then.
    registry.add<menu::TopBannerBehaviour>("TopBannerBehaviour");
    registry.add<VoliskBehaviour>("VoliskBehaviour");
    registry.add<CameraScript>("CameraScript");
    registry.add<Booster>("booster");
    registry.add<BoostRing>("boostRing");
    registry.add<BoostObstacleRing>("boostObstacleRing");
    registry.add<BoostPulse>("boostPulse");
    registry.add<FanBehaviour>("FanBehaviour");
    registry.add<SpeedzoneBehaviour>("SpeedzoneBehaviour");
    registry.add<TunnelEntry>("TunnelEntry");
    registry.add<TunnelTargetPath>("TunnelTargetPath");
    registry.add<WaterRingsBehaviour>("WaterRingsBehaviour");
    registry.add<ScaleDownTrigger>("ScaleDownTrigger");
    registry.add<StarScript>("starScript");
    registry.add<GoalBehaviour>("GoalBehaviour");
    registry.add<GoalReachedTargets>("GoalReachedTargets");
    registry.add<TrophyTrigger>("TrophyTrigger");
    registry.add<WorldBound>("WorldBound");
    registry.add<SpawnPointGizmo>("SpawnPointGizmo");
}

}  // namespace level
