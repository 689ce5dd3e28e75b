/*
 * Covers three ways in which the engine keeps hold of data or objects. Resources caches loaded
 * assets and drops those that only the cache still holds, Ref turns empty when its target is
 * destroyed, and DataFolder looks a file up in its root before its overlay.
 */
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/DataFolder.h"

#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

struct Clip {
    std::string path;
};

TEST(Resources, LoadOnceAndUnloadWhatNoOneHolds) {
    Resources resources;
    // No loader is set for Clip yet, so the load gives null.
    EXPECT_EQ(resources.load<Clip>("Sounds/star"), nullptr);
    int loads = 0;
    resources.setLoader<Clip>([&](const std::string& path) {
        ++loads;
        return path == "missing" ? nullptr : std::make_shared<Clip>(Clip{path});
    });
    std::size_t hookRuns = 0;
    // The hook counts its run and reports 0 items freed, so the total returned by unloadUnused
    // comes from the cache alone.
    resources.addUnloadHook([&] { return ++hookRuns, std::size_t{0}; });
    auto a = resources.load<Clip>("Sounds/star");
    auto b = resources.load<Clip>("Sounds/star");
    auto c = resources.load<Clip>("Sounds/coin");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->path, "Sounds/star");
    EXPECT_EQ(resources.load<Clip>("missing"), nullptr);
    EXPECT_EQ(resources.load<Clip>("missing"), nullptr);
    // One load for the star, one for the coin and two for the missing path: a failed load is not
    // remembered and is tried again.
    EXPECT_EQ(loads, 4);
    // The coin is now held by the cache alone and is the one asset unloaded; a and b still hold
    // the star.
    c.reset();
    EXPECT_EQ(resources.unloadUnused(), 1u);
    EXPECT_EQ(hookRuns, 1u);
    EXPECT_TRUE(resources.isLoaded(assetKind<Clip>(), "Sounds/star"));
    EXPECT_FALSE(resources.isLoaded(assetKind<Clip>(), "Sounds/coin"));
}

TEST(Ref, GoesEmptyWhenItsTargetIsDestroyed) {
    Engine engine;
    SceneObject& disc = engine.createObject("disc");
    Component* c = disc.addComponent<Component>();
    Ref<SceneObject> object(&disc);
    Ref<Component> component(c);
    EXPECT_EQ(object.get(), &disc);
    EXPECT_TRUE(component);
    disc.destroy();
    // The reference is empty from the moment of the request, though the object is deleted only in
    // the frame below.
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    engine.runFrame(0.02);
    // The memory is gone by now, so get() must answer without looking at the object.
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(Ref<SceneObject>(nullptr).get(), nullptr);
}

}  // namespace

TEST(DataFolderOverlay, FilesAreFoundInTheRootFirstThenInTheOverlay) {
    TempDataFolder data;
    TempDataFolder content;
    data.write("Textures/a.png", "from data");
    content.write("Textures/a.png", "from content");
    content.write("Textures/b.png", "only content");
    engine::DataFolder folder(data.path());
    folder.addOverlay(content.path());

    std::string text, reason;
    ASSERT_TRUE(folder.read("Textures/a.png", text, reason)) << reason;
    EXPECT_EQ(text, "from data");
    ASSERT_TRUE(folder.read("Textures/b.png", text, reason)) << reason;
    EXPECT_EQ(text, "only content");
    EXPECT_FALSE(folder.read("Textures/c.png", text, reason));
    EXPECT_EQ(reason, "no such file");
    // The file exists as Textures/b.png, but a path that climbs out of the folder is refused.
    EXPECT_FALSE(folder.read("../Textures/b.png", text, reason));
}
