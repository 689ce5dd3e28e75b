/*
 * Turns the engine's live components into a frame's draw lists: lighting, a pass for each active
 * camera in depth order, and the GUI. build() runs it: gather() refreshes the cached entries when
 * the engine's component version has moved and sorts the active ones by kind, then fillPass()
 * filters and orders them for each camera and fillGui() does the screen elements. The working
 * lists and the caller's frame keep their storage from build to build, so a fill function must
 * write all that its kind of draw uses, or values from another object show through.
 */
#include "engine/render/FrameBuilder.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/effects/Glow.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/gui/GuiLayout.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/Text3D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SceneLighting.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// Without a SceneLighting in the scene, a default-built one supplies the values.
FrameLighting lightingOf(const SceneLighting* s) {
    static const SceneLighting defaults;
    const SceneLighting& l = s != nullptr ? *s : defaults;
    FrameLighting out;
    glm::vec3 dir = l.sunDirection;
    // A direction of no length cannot be normalised, so the light is taken to fall straight down,
    // which makes toSun (0, 1, 0).
    if (glm::length(dir) < 1e-6f) dir = {0.0f, -1.0f, 0.0f};
    out.toSun = -glm::normalize(dir);
    out.sunColor = glm::vec3(l.sunColor.toVec4()) * l.sunIntensity;
    out.ambient = glm::vec3(l.ambientColor.toVec4());
    out.fog = l.fog;
    out.fogColor = glm::vec3(l.fogColor.toVec4());
    out.fogRange = {l.fogStart, l.fogEnd};
    out.skyTop = glm::vec3(l.skyTopColor.toVec4());
    out.skyHorizon = glm::vec3(l.skyHorizonColor.toVec4());
    out.skyBottom = glm::vec3(l.skyBottomColor.toVec4());
    return out;
}

// Sizes a list of draws, keeping the storage of what it held: a list that shrinks leaves its
// last elements' strings and arrays for the next one that grows (the camera turning changes
// how many draws it sees from frame to frame). Shared assets are let go of when an element is
// put aside, so no asset stays loaded for a draw that is not there.
void releaseShared(SceneDraw& d) {
    d.material.reset();
    d.mesh.reset();
    d.text.reset();
}
void releaseShared(TrailDraw&) {}
void releaseShared(ParticleDraw& d) { d.texture.reset(); }
void releaseShared(GlowDraw&) {}
void releaseShared(GuiDraw& d) {
    d.material.reset();
    d.texture.reset();
}
// A pass put aside keeps its inner lists for reuse, so the assets held inside them have to be let
// go of one by one.
void releaseShared(CameraPass& pass) {
    for (SceneDraw& d : pass.draws) releaseShared(d);
    for (ParticleDraw& d : pass.particles) releaseShared(d);
}

template <class Draw> void resizeDraws(std::vector<Draw>& draws, std::size_t size) {
    // One stack for each draw type and thread, shared by all lists of that type, so draws one
    // camera drops can serve another. A list going from 5 to 3 puts 2 aside, and growing to 4
    // takes one back.
    thread_local std::vector<Draw> spare;
    while (draws.size() > size) {
        Draw& last = draws.back();
        releaseShared(last);
        spare.push_back(std::move(last));
        draws.pop_back();
    }
    if (draws.size() < size) draws.reserve(size);
    while (draws.size() < size) {
        if (spare.empty()) {
            draws.emplace_back();
        } else {
            // Comes back with its old names, numbers and points, unlike a newly built element, so
            // the caller has to overwrite it.
            draws.push_back(std::move(spare.back()));
            spare.pop_back();
        }
    }
}

void fillTrail(const TrailRenderer& trail, double now, TrailDraw& d) {
    d.objectName = trail.sceneObject().name();
    d.layer = trail.sceneObject().layer();
    d.additive = trail.additive;
    d.points.resize(trail.points().size());
    std::size_t i = 0;
    for (const TrailPoint& p : trail.points()) {
        // One fraction drives both width and colour: from width 2 to 0, a fraction of 0.25 gives
        // 1.5.
        const float f = trail.ageFraction(p, now);
        d.points[i++] = {p.position, trail.startWidth + (trail.endWidth - trail.startWidth) * f,
                         glm::mix(trail.startColor.toVec4(), trail.endColor.toVec4(), f)};
    }
}

void fillParticles(const ParticleEmitter& emitter, ParticleDraw& d) {
    d.objectName = emitter.sceneObject().name();
    d.layer = emitter.sceneObject().layer();
    d.additive = emitter.additive;
    d.texture = emitter.texture;
    // Sized first and filled by index, which keeps the storage. Size and colour are worked out
    // now, so drawing does not have to ask the emitter.
    d.particles.resize(emitter.particles().size());
    std::size_t i = 0;
    for (const Particle& p : emitter.particles()) d.particles[i++] = {p.position, emitter.sizeOf(p), emitter.colorOf(p)};
}

void fillGlow(const Glow& glow, GlowDraw& d) {
    d.objectName = glow.sceneObject().name();
    d.layer = glow.sceneObject().layer();
    d.position = glow.transform().position();
    d.size = glow.size;
    d.color = glow.color.toVec4();
    // Intensity scales the alpha alone: alpha 0.5 at intensity 0.5 gives 0.25. There is no clamp
    // here, so a high intensity can take it past 1.
    d.color.a *= glow.intensity;
}

void fillGuiText(GuiText& text, float depth, const glm::vec2& screenSize, GuiDraw& d) {
    d.kind = GuiDraw::Kind::Text;
    d.objectName = text.sceneObject().name();
    const glm::vec3 position = text.transform().position();
    // The z that gather() read, so the depth stored is the one the list was sorted by.
    d.depth = depth;
    d.rect = text.screenRect(position, screenSize);
    d.color = text.color();
    d.opacity = std::clamp(d.color.a, 0.0f, 1.0f);
    d.text = text.text();
    d.font = text.font();
    d.fontSize = text.fontSize();
    d.fontStyle = text.fontStyle();
    d.alignment = text.alignment();
    d.metrics = text.metrics();
    // Reads the rectangle, alignment and metrics of this draw, so those have to be set first.
    GuiLayout::lineOrigins(d.rect, d.alignment, d.metrics, d.lineOrigins);
    d.material = text.material();
    // This slot may have held a texture in the last frame; its image and borders must not carry
    // over to a text.
    d.texture.reset();
    d.borderLeft = d.borderRight = d.borderTop = d.borderBottom = 0;
}

void fillGuiTexture(GuiTexture& texture, float depth, const glm::vec2& screenSize, GuiDraw& d) {
    d.kind = GuiDraw::Kind::Texture;
    d.objectName = texture.sceneObject().name();
    const Transform& t = texture.transform();
    d.depth = depth;
    d.rect = texture.screenRect(t.position(), t.localScale(), screenSize);
    d.color = texture.color();
    // Doubled, unlike a text's: alpha 0.25 gives half opacity and 0.5 is already full. The colour
    // itself keeps the alpha as set.
    d.opacity = std::clamp(d.color.a * 2.0f, 0.0f, 1.0f);
    // What a text would carry, left as a new draw has it.
    d.text.clear();
    d.font = Font();
    d.fontSize = 0;
    d.fontStyle = FontStyle::Normal;
    d.alignment = TextAlignment::Left;
    // Reset field by field rather than by assigning new metrics, so that lineWidths keeps its
    // storage for a later text.
    d.metrics.width = d.metrics.height = d.metrics.lineHeight = d.metrics.lineAdvance = d.metrics.ascent = 0.0f;
    d.metrics.lineWidths.clear();
    d.lineOrigins.clear();
    d.material.reset();
    d.texture = texture.texture();
    const GuiBorder b = texture.border();
    d.borderLeft = b.left;
    d.borderRight = b.right;
    d.borderTop = b.top;
    d.borderBottom = b.bottom;
}

// Which render kind a component is, found by dynamic_cast once per concrete type: a failing
// cast walks the class tree comparing type names, and most components are not render
// components. Null for the rest.
template <class Kind> std::optional<Kind> kindOf(Component& c) {
    // A map for each thread needs no lock. Types that match nothing are stored too, so they are
    // ruled out once. Should one type have two type_info addresses, as can happen across shared
    // libraries, the second costs another search but gets the same answer.
    thread_local std::unordered_map<const std::type_info*, std::optional<Kind>> known;
    const std::type_info* type = &typeid(c);
    if (const auto found = known.find(type); found != known.end()) return found->second;
    // A subclass gets the kind of the class it derives from, and the first cast that succeeds
    // decides.
    const std::optional<Kind> kind = dynamic_cast<Camera*>(&c)            ? Kind::Camera
                                     : dynamic_cast<MeshRenderer*>(&c)    ? Kind::MeshRenderer
                                     : dynamic_cast<Text3D*>(&c)          ? Kind::Text3D
                                     : dynamic_cast<GuiText*>(&c)         ? Kind::GuiText
                                     : dynamic_cast<GuiTexture*>(&c)      ? Kind::GuiTexture
                                     : dynamic_cast<TrailRenderer*>(&c)   ? Kind::Trail
                                     : dynamic_cast<ParticleEmitter*>(&c) ? Kind::Particles
                                     : dynamic_cast<Glow*>(&c)            ? Kind::Glow
                                     : dynamic_cast<SceneLighting*>(&c)   ? std::optional<Kind>(Kind::Lighting)
                                                                          : std::nullopt;
    known.emplace(type, kind);
    return kind;
}

// Stable, in place and without a buffer; a single pass over a list already in order.
template <class T, class Less> void insertionSort(std::vector<T>& items, Less less) {
    // The work grows with the square of the length when the order is badly off, so this suits
    // short or nearly sorted lists.
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = items[i];
        std::size_t j = i;
        // Stops at an equal item, which is what makes it stable: depths 1a, 3, 1b become 1a, 1b,
        // 3.
        for (; j > 0 && less(item, items[j - 1]); --j) items[j] = items[j - 1];
        items[j] = item;
    }
}

// Must compare everything layoutOf() copies: a field added there and forgotten here would leave an
// old layout in use after that field changes.
bool sameLayout(const TextLayout3D& layout, const Text3D& text) {
    const TextMetrics& a = layout.metrics;
    const TextMetrics& b = text.metrics();
    return layout.text == text.text() && layout.font == text.font() && layout.fontSize == text.fontSize() &&
           layout.fontStyle == text.fontStyle() && layout.alignment == text.alignment() &&
           layout.unitsPerPixel == text.unitsPerPixel() && layout.localRect == text.localRect() &&
           layout.color == text.color() && a.width == b.width && a.height == b.height &&
           a.lineHeight == b.lineHeight && a.lineAdvance == b.lineAdvance && a.ascent == b.ascent &&
           a.lineWidths == b.lineWidths;
}

}  // namespace

void FrameBuilder::gatherEntries(Engine& engine) {
    // Dropping the entries also drops their cached text layouts, so each text gets a new one when
    // it is next drawn. The entries hold plain pointers, good only while the engine's component
    // version stands still.
    entries_.clear();
    // Every component that exists, in creation order, whatever its state: that is checked each
    // frame, since enabling or activating changes nothing in the engine's list.
    for (Component* c : engine.allComponents()) {
        if (c == nullptr) continue;
        const std::optional<Kind> kind = kindOf<Kind>(*c);
        if (!kind) continue;
        Entry entry;
        entry.component = c;
        entry.kind = *kind;
        // Found once here, so gather() does not have to search the object for every mesh in every
        // frame.
        if (entry.kind == Kind::MeshRenderer) entry.filter = c->getComponent<MeshFilter>();
        entries_.push_back(std::move(entry));
    }
    // Marks the entries as matching this version, which lets gather() skip the rebuild until the
    // number changes.
    entriesVersion_ = engine.componentsVersion();
}

// An unchanged text hands out the same shared layout frame after frame. The reference points into
// the entry, so a caller that keeps the layout takes its own shared pointer, as fillSceneDraw()
// does.
const std::shared_ptr<const TextLayout3D>& FrameBuilder::layoutOf(Entry& entry) {
    const auto& text = *static_cast<const Text3D*>(entry.component);
    if (!entry.layout || !sameLayout(*entry.layout, text)) {
        // A new one rather than changed in place: an earlier frame kept by a caller may share it.
        auto layout = std::make_shared<TextLayout3D>();
        layout->text = text.text();
        layout->font = text.font();
        layout->fontSize = text.fontSize();
        layout->fontStyle = text.fontStyle();
        layout->alignment = text.alignment();
        layout->unitsPerPixel = text.unitsPerPixel();
        layout->localRect = text.localRect();
        layout->metrics = text.metrics();
        layout->color = text.color();
        entry.layout = std::move(layout);
    }
    return entry.layout;
}

void FrameBuilder::gather(Engine& engine) {
    if (entriesVersion_ != engine.componentsVersion()) gatherEntries(engine);
    // These lists point at components and into entries_, so they are emptied for each build, and
    // entries_ must not grow or be rebuilt until the build is done.
    cameras_.clear();
    scene_.clear();
    trails_.clear();
    particles_.clear();
    glows_.clear();
    gui_.clear();
    lighting_ = nullptr;
    // One pass in creation order, so equal GUI depths keep the order the elements were made in.
    for (Entry& entry : entries_) {
        Component* c = entry.component;
        // Destruction is tested first, so the object and the enabled state are asked for only on a
        // component that is not destroyed.
        if (c->isDestroyed() || !c->sceneObject().activeInHierarchy() || !c->enabled()) continue;
        switch (entry.kind) {
            case Kind::Camera: cameras_.push_back(static_cast<Camera*>(c)); break;
            case Kind::MeshRenderer: {
                const auto* renderer = static_cast<MeshRenderer*>(c);
                // A filter destroyed this frame is still in the engine's list until it ends.
                const MeshFilter* filter = entry.filter != nullptr && !entry.filter->isDestroyed()
                                               ? entry.filter
                                               : renderer->getComponent<MeshFilter>();
                const Mesh* mesh = filter != nullptr ? filter->mesh() : nullptr;
                // No filter, no mesh or a mesh without triangles leaves nothing to draw, so it
                // never reaches the cameras' culling.
                if (mesh != nullptr && mesh->triangleCount() > 0) {
                    const auto& material = renderer->sharedMaterial();
                    // Queue and bounds are worked out once here and shared by all cameras. With no
                    // material a mesh sorts with the solid geometry, while a text further down
                    // sorts with the transparent items.
                    scene_.push_back({&entry, filter, renderer->sceneObject().layer(),
                                      material ? material->renderQueue() : RenderQueue::GEOMETRY,
                                      renderer->boundsOf(mesh)});
                }
                break;
            }
            case Kind::Text3D: {
                const auto* text = static_cast<Text3D*>(c);
                if (!text->text().empty()) {
                    const auto& material = text->material();
                    scene_.push_back({&entry, nullptr, text->sceneObject().layer(),
                                      material ? material->renderQueue() : RenderQueue::TRANSPARENT,
                                      text->worldBounds()});
                }
                break;
            }
            case Kind::GuiText:
            // GUI elements belong to no camera, so neither layer nor view is checked; z serves
            // only as their depth.
            case Kind::GuiTexture: gui_.push_back({&entry, c->transform().position().z}); break;
            case Kind::Trail: {
                const auto* trail = static_cast<TrailRenderer*>(c);
                // A strip needs two points to have any length.
                if (trail->points().size() >= 2) trails_.push_back(trail);
                break;
            }
            case Kind::Particles: {
                const auto* emitter = static_cast<ParticleEmitter*>(c);
                if (!emitter->particles().empty()) particles_.push_back(emitter);
                break;
            }
            case Kind::Glow: glows_.push_back(static_cast<Glow*>(c)); break;
            case Kind::Lighting:
                // The first active one in creation order wins and later ones are ignored.
                if (lighting_ == nullptr) lighting_ = static_cast<SceneLighting*>(c);
                break;
        }
    }
}

// Writes all of the draw but its distance, which fillPass() adds from the key it sorted by.
void FrameBuilder::fillSceneDraw(const SceneItem& item, SceneDraw& d) {
    Entry& entry = *item.entry;
    d.objectName = entry.component->sceneObject().name();
    d.layer = item.layer;
    d.queue = item.queue;
    d.model = entry.component->transform().localToWorldMatrix();
    d.worldBounds = item.worldBounds;
    if (entry.kind == Kind::MeshRenderer) {
        const auto* renderer = static_cast<const MeshRenderer*>(entry.component);
        d.kind = SceneDraw::Kind::Mesh;
        d.mesh = item.filter->sharedMesh();
        d.material = renderer->sharedMaterial();
        // Meshes and texts share one struct, so each branch resets the other's pointer; a reused
        // draw would otherwise hold on to the old layout or mesh.
        d.text.reset();
    } else {
        d.kind = SceneDraw::Kind::Text3D;
        d.material = static_cast<const Text3D*>(entry.component)->material();
        d.mesh.reset();
        d.text = layoutOf(entry);
    }
}

void FrameBuilder::fillPass(const Camera& camera, const glm::vec2& screenSize, CameraPass& pass, double now) {
    pass.cameraName = camera.sceneObject().name();
    pass.depth = camera.depth();
    pass.clearFlags = camera.clearFlags();
    pass.backgroundColor = camera.backgroundColor();
    pass.cullingMask = camera.cullingMask();
    pass.projection = camera.projection(screenSize);

    // seen_ and keys_ run in step: keys_[k] describes seen_[k], and order_ holds positions into
    // both, so the two must be filled together.
    seen_.clear();
    keys_.clear();
    const glm::vec2 half = pass.projection.viewHalfExtents();
    for (const SceneItem& item : scene_) {
        if (camera.seesLayer(item.layer) && pass.projection.canSee(item.worldBounds, half)) {
            seen_.push_back(&item);
            // Straight-line distance to the centre of the bounds rather than depth along forward,
            // so turning the camera on the spot does not reorder the draws.
            keys_.push_back({item.queue, glm::distance(pass.projection.position, item.worldBounds.center)});
        }
    }
    computeDrawOrder(keys_, order_);
    resizeDraws(pass.draws, order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        SceneDraw& draw = pass.draws[i];
        // If a far item A and a near item B share an opaque queue, order_ is 1, 0 and the first
        // draw is filled from B.
        fillSceneDraw(*seen_[order_[i]], draw);
        draw.distance = keys_[order_[i]].distance;
    }

    // Effects are not culled to the view volume: a trail or a particle cloud has no bounds kept.
    const auto seen = [&](const Component* c) { return camera.seesLayer(c->sceneObject().layer()); };
    // Counted first so the list gets its exact size. The filling loop must apply the same test, or
    // n would run past the end or leave old draws behind.
    resizeDraws(pass.trails, static_cast<std::size_t>(std::count_if(trails_.begin(), trails_.end(), seen)));
    std::size_t n = 0;
    for (const TrailRenderer* trail : trails_) {
        if (seen(trail)) fillTrail(*trail, now, pass.trails[n++]);
    }
    resizeDraws(pass.particles, static_cast<std::size_t>(std::count_if(particles_.begin(), particles_.end(), seen)));
    n = 0;
    for (const ParticleEmitter* emitter : particles_) {
        if (seen(emitter)) fillParticles(*emitter, pass.particles[n++]);
    }
    resizeDraws(pass.glows, static_cast<std::size_t>(std::count_if(glows_.begin(), glows_.end(), seen)));
    n = 0;
    for (const Glow* glow : glows_) {
        if (seen(glow)) fillGlow(*glow, pass.glows[n++]);
    }
}

void FrameBuilder::fillGui(const glm::vec2& screenSize, std::vector<GuiDraw>& gui) {
    // By depth, equal depths in creation order; usually already so, the GUI's depths seldom
    // change.
    insertionSort(gui_, [](const GuiItem& a, const GuiItem& b) { return a.depth < b.depth; });
    resizeDraws(gui, gui_.size());
    for (std::size_t i = 0; i < gui_.size(); ++i) {
        const GuiItem& item = gui_[i];
        // gather() puts only the two GUI kinds in this list, so whatever is not a text is a
        // texture and the cast holds.
        if (item.entry->kind == Kind::GuiText) {
            fillGuiText(*static_cast<GuiText*>(item.entry->component), item.depth, screenSize, gui[i]);
        } else {
            fillGuiTexture(*static_cast<GuiTexture*>(item.entry->component), item.depth, screenSize, gui[i]);
        }
    }
}

// The frame may come from an earlier build: its lists are resized and overwritten, and draws no
// longer needed let go of their assets.
void FrameBuilder::build(Engine& engine, const glm::vec2& screenSize, RenderFrame& frame) {
    frame.frameNumber = engine.time().frameCount();
    frame.screenSize = screenSize;
    // Has to run before the rest, since lighting, cameras and GUI are read from what it collects.
    gather(engine);
    frame.lighting = lightingOf(lighting_);

    // Cameras of equal depth stay in creation order.
    insertionSort(cameras_, [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    resizeDraws(frame.cameras, cameras_.size());
    // Read once, so a trail has the same age in all the passes of a frame.
    const double now = engine.time().gameTime();
    for (std::size_t i = 0; i < cameras_.size(); ++i) fillPass(*cameras_[i], screenSize, frame.cameras[i], now);
    fillGui(screenSize, frame.gui);
}

RenderFrame buildRenderFrame(Engine& engine, const glm::vec2& screenSize) {
    RenderFrame frame;
    // A new builder has no entries or text layouts to reuse, so this suits a single frame; for
    // frame after frame, keep one FrameBuilder and one RenderFrame.
    FrameBuilder().build(engine, screenSize, frame);
    return frame;
}

}  // namespace engine
