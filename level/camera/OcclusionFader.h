#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace level {

class VoliskBehaviour;

// Keeps the disc in sight: every frame, whatever geometry lies on the line from the camera to
// the disc (a tree, a pickup, the wall of a tunnel the chase camera cut across) fades to
// fadedAlpha, and comes back once the line is clear. Only how things look changes: the camera's
// path and every collider stay as they are. Ground and water never fade (keepLayers). The fade
// works on the renderer's own material, so texture animators on it go on working; a renderer
// given another material meanwhile (a star turned coin) keeps that one as it is.
class OcclusionFader : public engine::Component {
public:
    float fadedAlpha = 0.25f;
    // Alpha per second, towards faded or back.
    float fadeSpeed = 5.0f;
    // Layers that never fade, as a bit mask.
    std::int64_t keepLayers = 0;

    OcclusionFader();
    static void registerFields(engine::FieldList<OcclusionFader>& f);

    // True while the renderer is faded or fading back.
    bool isFaded(const engine::MeshRenderer& renderer) const;
    // Whether the segment from a to b crosses the renderer's mesh.
    static bool segmentHits(const engine::MeshRenderer& renderer, const glm::vec3& a, const glm::vec3& b);

protected:
    void lateUpdate() override;
    void onDestroy() override;

private:
    // A faded renderer: its own material made see-through, and what to put back.
    struct Fade {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::Material* material = nullptr;
        std::string property;
        float originalAlpha = 1.0f;
        int originalQueue = 0;
        bool queueFromShader = true;
        float alpha = 1.0f;
        bool covering = false;
    };

    // A renderer that may fade, with the MeshFilter beside it when the candidates were gathered
    // (found once, not every frame).
    struct Candidate {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::Ref<engine::MeshFilter> filter;
    };

    // The segment against the mesh's triangles, once it is known to cross the renderer's box.
    static bool segmentCrossesMesh(const engine::MeshRenderer& renderer, const engine::Mesh& mesh, const glm::vec3& a,
                                   const glm::vec3& b);
    void refreshCandidates();
    Fade& fadeFor(engine::MeshRenderer& renderer);
    static bool stillOwn(const Fade& fade);
    void restore(Fade& fade);

    engine::Ref<VoliskBehaviour> volisk;
    std::vector<Candidate> candidates;
    std::vector<Fade> fades;
    int framesToRefresh = 0;
};

}  // namespace level
