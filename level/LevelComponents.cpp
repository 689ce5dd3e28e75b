/*
 * Binds text names to the component classes of a level, from the controller and screens through
 * the flight objects to the scenery, in one engine registry. Each entry pairs a class, given as
 * the template argument, with the string it is registered under; the compiler checks the class but
 * not the spelling of the string. The function keeps no state and writes only to the registry it
 * is given, so it has to run before a component is looked up there by one of these names.
 */
#include "level/LevelComponents.h"

#include "level/camera/CameraScript.h"
#include "level/camera/OcclusionFader.h"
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
#include "level/scenery/AnimationModifier.h"
#include "level/scenery/FerrisWheelBehaviour.h"
#include "level/scenery/FlagBehaviour.h"
#include "level/scenery/GroundTiles.h"
#include "level/scenery/FramesPerSecond.h"
#include "level/scenery/GrainTest.h"
#include "level/scenery/LoDHandler.h"
#include "level/scenery/LockRotation.h"
#include "level/scenery/OverrideRenderQueue.h"
#include "level/scenery/RingRotator.h"
#include "level/scenery/RotateGoal.h"
#include "level/scenery/RotateTranslate.h"
#include "level/scenery/RotateVolisk.h"
#include "level/scenery/Sharkfin.h"
#include "level/scenery/Smallboat.h"
#include "level/scenery/StaticBatch.h"
#include "level/scenery/TranslateBehaviour.h"
#include "level/scenery/UVScroll.h"
#include "level/scenery/VoliskSpeedometer.h"
#include "level/scenery/VoliskTrail.h"
#include "level/scenery/WaterBob.h"
#include "level/scenery/WaterTextureAnimator.h"
#include "level/scenery/WaveTextureBehaviour.h"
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

// The string decides the registered name, not the class. Renaming a class therefore leaves its
// registered name as it was, while editing a string breaks data that still uses the old one. A new
// component needs both its include above and an entry here.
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
    registry.add<OcclusionFader>("OcclusionFader");
    // Registered with a small first letter, unlike the class, as are the next three entries. A
    // name derived from the class would not match these strings.
    registry.add<Booster>("booster");
    // BoostRing and BoostObstacleRing have no include of their own name above; they come in
    // through another header, so an include that looks unneeded may still be required here.
    registry.add<BoostRing>("boostRing");
    registry.add<BoostObstacleRing>("boostObstacleRing");
    registry.add<BoostPulse>("boostPulse");
    registry.add<FanBehaviour>("FanBehaviour");
    registry.add<SpeedzoneBehaviour>("SpeedzoneBehaviour");
    registry.add<TunnelEntry>("TunnelEntry");
    registry.add<TunnelTargetPath>("TunnelTargetPath");
    registry.add<WaterRingsBehaviour>("WaterRingsBehaviour");
    registry.add<ScaleDownTrigger>("ScaleDownTrigger");
    // Another name that differs from its class in the first letter only; keep the small s.
    registry.add<StarScript>("starScript");
    registry.add<GoalBehaviour>("GoalBehaviour");
    registry.add<GoalReachedTargets>("GoalReachedTargets");
    registry.add<TrophyTrigger>("TrophyTrigger");
    registry.add<WorldBound>("WorldBound");
    // The class adds nothing to the base component, but the entry lets the name in a scene resolve
    // to a component like the others.
    registry.add<SpawnPointGizmo>("SpawnPointGizmo");
    // Scenery.
    registry.add<AnimationModifier>("AnimationModifier");
    // The scenery entries follow the order of their class names, which makes a missing or doubled
    // one easy to spot.
    registry.add<FerrisWheelBehaviour>("FerrisWheelBehaviour");
    registry.add<FlagBehaviour>("FlagBehaviour");
    registry.add<FramesPerSecond>("FramesPerSecond");
    registry.add<GrainTest>("GrainTest");
    registry.add<GroundTiles>("GroundTiles");
    registry.add<LoDHandler>("LoDHandler");
    registry.add<LockRotation>("LockRotation");
    registry.add<OverrideRenderQueue>("OverrideRenderQueue");
    registry.add<RingRotator>("RingRotator");
    // This name and rotateVolisk below start with a small letter, while RotateTranslate between
    // them does not, so the three cannot be made uniform without changing registered names.
    registry.add<RotateGoal>("rotateGoal");
    registry.add<RotateTranslate>("RotateTranslate");
    registry.add<RotateVolisk>("rotateVolisk");
    registry.add<Sharkfin>("Sharkfin");
    registry.add<Smallboat>("Smallboat");
    registry.add<StaticBatch>("StaticBatch");
    registry.add<TranslateBehaviour>("TranslateBehaviour");
    registry.add<UVScroll>("UVScroll");
    registry.add<VoliskSpeedometer>("VoliskSpeedometer");
    registry.add<VoliskTrail>("VoliskTrail");
    registry.add<WaterBob>("WaterBob");
    registry.add<WaterTextureAnimator>("WaterTextureAnimator");
    registry.add<WaveTextureBehaviour>("WaveTextureBehaviour");
}

}  // namespace level
