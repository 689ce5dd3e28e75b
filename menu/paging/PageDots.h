#pragma once

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <memory>

namespace engine {
class Mesh;
class SceneObject;
}  // namespace engine

namespace menu {

// The row of dots under a paged menu, one per page, the current one highlighted. The material's
// texture holds the normal dot in its left half and the highlighted one in its right half; the
// object's scale sets the dot size.
class PageDots : public engine::Component {
public:
    engine::MaterialAsset material;

    static void registerFields(engine::FieldList<PageDots>& f) { f.field("material", &PageDots::material); }

    virtual void init(int pageCount, int currentPage);
    virtual void hide();
    virtual bool isVisible() const;
    virtual int getPageCount() const { return pageCount; }
    // A page outside the row is refused with an error; only the texture coordinates change.
    virtual void setPage(int page);
    int getCurrentPage() const { return currentPage; }
    const engine::Mesh* getMesh() const { return mesh.get(); }

private:
    void setDotUvs(std::vector<glm::vec2>& uvs, int dot, bool highlighted) const;

    int pageCount = 0;
    int currentPage = -1;
    engine::SceneObject* dotsObject = nullptr;
    std::shared_ptr<engine::Mesh> mesh;
};

}  // namespace menu
