#pragma once

namespace engine {
class ComponentRegistry;
}

namespace level {

// Registers the level components with their scene-file fields: GameSceneController,
// VoliskBehaviour, CameraScript, the boosters ("booster", "boostRing", "boostObstacleRing",
// "boostPulse"), FanBehaviour, SpeedzoneBehaviour, TunnelEntry, TunnelTargetPath,
// WaterRingsBehaviour, ScaleDownTrigger, "starScript", GoalBehaviour, GoalReachedTargets,
// TrophyTrigger, WorldBound and SpawnPointGizmo.
void registerLevelComponents(engine::ComponentRegistry& registry);

}  // namespace level
