/*
 * Fades meshes that hide the disc. The camera-to-disc line is tested against a list of candidate
 * renderers, first by box and then by triangle; a hit gets a Fade entry that remembers the
 * material's alpha and queue. Each entry's alpha then moves a step towards faded or full, and an
 * entry that is back to full is restored and dropped. The candidate list is rebuilt at intervals,
 * while the fades live on independently of it.
 */
#include "level/camera/OcclusionFader.h"

#include "level/volisk/VoliskBehaviour.h"
#include "menu/gui/Globals.h"

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>

namespace level {

namespace {

// New renderers (a splash, a spawned prop) join the candidates this often.
constexpr int REFRESH_FRAMES = 30;

// Slab test: each axis narrows the stretch t0..t1 of the segment that can lie inside the box. With
// x running from 0 to 10 and a box over 4..6, x leaves 0.4..0.6; if y leaves 0..0.2, the stretch
// is empty and the box is missed.
bool segmentHitsBox(const engine::Bounds& box, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 lo = box.center - box.extents, hi = box.center + box.extents;
    const glm::vec3 d = b - a;
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing by d would blow up, so the start point alone
        // decides.
        if (std::abs(d[i]) < 1e-8f) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        float tn = (lo[i] - a[i]) / d[i], tf = (hi[i] - a[i]) / d[i];
        if (tn > tf) std::swap(tn, tf);
        t0 = std::max(t0, tn);
        t1 = std::min(t1, tf);
        if (t0 > t1) return false;
    }
    return true;
}

// Möller–Trumbore, both faces, for the segment a + t (b - a) with t in 0..1.
bool segmentHitsTriangle(const glm::vec3& a, const glm::vec3& d, const glm::vec3& p0, const glm::vec3& p1,
                         const glm::vec3& p2) {
    const glm::vec3 e1 = p1 - p0, e2 = p2 - p0;
    const glm::vec3 h = glm::cross(d, e2);
    const float det = glm::dot(e1, h);
    // A determinant near zero means a segment parallel to the triangle's plane or lying in it, or
    // a triangle without area.
    if (std::abs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    const glm::vec3 s = a - p0;
    const float u = glm::dot(s, h) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    const float t = glm::dot(e2, q) * inv;
    return t >= 0.0f && t <= 1.0f;
}

}  // namespace

OcclusionFader::OcclusionFader()
    : keepLayers(static_cast<std::int64_t>(gui::Globals::GROUND_AND_WATER_AND_SHADOWGROUND_LAYER_MASK |
                                           gui::Globals::VOLISK_LAYER_MASK)) {}

void OcclusionFader::registerFields(engine::FieldList<OcclusionFader>& f) {
    f.field("fadedAlpha", &OcclusionFader::fadedAlpha)
        .field("fadeSpeed", &OcclusionFader::fadeSpeed)
        .field("keepLayers", &OcclusionFader::keepLayers);
}

bool OcclusionFader::segmentHits(const engine::MeshRenderer& renderer, const glm::vec3& a, const glm::vec3& b) {
    const engine::Mesh* mesh = renderer.mesh();
    return mesh && mesh->triangleCount() > 0 && segmentHitsBox(renderer.boundsOf(mesh), a, b) &&
           segmentCrossesMesh(renderer, *mesh, a, b);
}

bool OcclusionFader::segmentCrossesMesh(const engine::MeshRenderer& renderer, const engine::Mesh& mesh, const glm::vec3& a,
                                        const glm::vec3& b) {
    // The two ends go into mesh space once, which is cheaper than moving each vertex to the world.
    // An affine map keeps t, so 0..1 still spans the segment.
    const glm::mat4 toLocal = renderer.transform().worldToLocalMatrix();
    const glm::vec3 la = glm::vec3(toLocal * glm::vec4(a, 1.0f));
    const glm::vec3 lb = glm::vec3(toLocal * glm::vec4(b, 1.0f));
    const glm::vec3 d = lb - la;
    const auto& v = mesh.vertices();
    const auto& tri = mesh.triangles();
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
        if (segmentHitsTriangle(la, d, v[tri[i]], v[tri[i + 1]], v[tri[i + 2]])) return true;
    }
    return false;
}

bool OcclusionFader::isFaded(const engine::MeshRenderer& renderer) const {
    return std::any_of(fades.begin(), fades.end(), [&](const Fade& f) { return f.renderer.get() == &renderer; });
}

void OcclusionFader::refreshCandidates() {
    candidates.clear();
    for (engine::MeshRenderer* r : engine().findObjectsOfType<engine::MeshRenderer>()) {
        const int layer = r->sceneObject().layer();
        // The range check guards the shift; a layer outside 0..31 counts as one that may fade.
        if (layer >= 0 && layer < 32 && ((keepLayers >> layer) & 1) != 0) continue;
        candidates.push_back({r, r->getComponent<engine::MeshFilter>()});
    }
    framesToRefresh = REFRESH_FRAMES;
}

// Finds the renderer's entry or makes one. The reference holds until fades next changes, so use it
// at once. A renderer without a material gets an entry too, which lateUpdate drops in the same
// frame through stillOwn.
OcclusionFader::Fade& OcclusionFader::fadeFor(engine::MeshRenderer& renderer) {
    for (Fade& f : fades) {
        if (f.renderer.get() == &renderer) return f;
    }
    Fade f;
    f.renderer = &renderer;
    f.material = renderer.material();
    if (f.material) {
        f.property = f.material->hasColor("_TintColor") && !f.material->hasColor(engine::Material::MAIN_COLOR)
                         ? "_TintColor"
                         : engine::Material::MAIN_COLOR;
        f.originalAlpha = f.material->color(f.property).w;
        f.originalQueue = f.material->renderQueue();
        // Remembered so that restore can hand the queue back to the shader instead of fixing the
        // same number on the material.
        f.queueFromShader = f.originalQueue == engine::Material::shaderQueue(f.material->shaderName());
        // Drawn with the see-through things, after everything solid behind it.
        if (!engine::RenderQueue::isTransparent(f.originalQueue)) f.material->setRenderQueue(engine::RenderQueue::TRANSPARENT);
    }
    fades.push_back(std::move(f));
    return fades.back();
}

// False once the renderer is gone or carries another material; the stored material pointer may be
// used only after this check.
bool OcclusionFader::stillOwn(const Fade& fade) {
    engine::MeshRenderer* r = fade.renderer.get();
    return r && fade.material && r->sharedMaterial().get() == fade.material;
}

void OcclusionFader::restore(Fade& fade) {
    if (!stillOwn(fade)) return;
    engine::Material& m = *fade.material;
    glm::vec4 c = m.color(fade.property);
    c.w = fade.originalAlpha;
    m.setColor(fade.property, c);
    m.setRenderQueue(fade.queueFromShader ? -1 : fade.originalQueue);
}

void OcclusionFader::lateUpdate() {
    // Each attempt brings a new disc, so the search runs again whenever the reference is empty.
    if (!volisk) volisk = engine().findObjectOfType<VoliskBehaviour>();
    if (--framesToRefresh <= 0) refreshCandidates();
    for (Fade& f : fades) f.covering = false;

    if (VoliskBehaviour* disc = volisk.get()) {
        const glm::vec3 from = transform().position();
        const glm::vec3 to = disc->transform().position();
        const engine::Transform& discTransform = disc->transform();
        for (const Candidate& candidate : candidates) {
            engine::MeshRenderer* r = candidate.renderer.get();
            if (!r || !r->isActiveAndEnabled()) continue;
            // The filter found with the renderer is still its first unless it has been destroyed.
            const engine::MeshFilter* filter = candidate.filter.get();
            const engine::Mesh* mesh = filter != nullptr ? filter->mesh() : r->mesh();
            // The box test first: it turns away nearly every renderer before the walk up the
            // parents and the triangles.
            if (!mesh || mesh->triangleCount() == 0 || !segmentHitsBox(r->boundsOf(mesh), from, to)) continue;
            if (&r->transform() == &discTransform || r->transform().isChildOf(discTransform)) continue;
            if (segmentCrossesMesh(*r, *mesh, from, to)) fadeFor(*r).covering = true;
        }
    }

    // Unscaled time keeps fades moving while the game is paused at time scale 0. At speed 5 and
    // 0.02 s per frame the step is 0.1, so 1 to 0.25 takes eight frames.
    const float step = fadeSpeed * engine().time().unscaledDeltaTime();
    std::erase_if(fades, [&](Fade& f) {
        if (!stillOwn(f)) return true;
        f.alpha = f.covering ? std::max(fadedAlpha, f.alpha - step) : std::min(1.0f, f.alpha + step);
        if (!f.covering && f.alpha >= 1.0f) {
            restore(f);
            return true;
        }
        glm::vec4 c = f.material->color(f.property);
        // Scaled by the original alpha: a material at 0.8 goes down to 0.2 at the default
        // fadedAlpha.
        c.w = f.originalAlpha * f.alpha;
        f.material->setColor(f.property, c);
        return false;
    });
}

void OcclusionFader::onDestroy() {
    // Without this, renderers that outlive the fader would stay see-through.
    for (Fade& f : fades) restore(f);
    fades.clear();
}

}  // namespace level
