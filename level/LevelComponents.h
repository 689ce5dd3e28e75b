#pragma once

namespace engine {
class ComponentRegistry;
}

namespace level {

// Registers the level components with their scene-file fields: GameSceneController,
// VoliskBehaviour, CameraScript, the boosters ("booster", "boostRing", "boostObstacleRing",
// "boostPulse"), FanBehaviour, SpeedzoneBehaviour, TunnelEntry, TunnelTargetPath,
// WaterRingsBehaviour, ScaleDownTrigger, "starScript", GoalBehaviour, GoalReachedTargets,
// TrophyTrigger, WorldBound, SpawnPointGizmo, OcclusionFader and the scenery components of
// level/scenery (wheels, flags, water, detail switching, the debug readouts and the like).
void registerLevelComponents(engine::ComponentRegistry& registry);

}  // namespace level
