/*
 * Checks three ways to reach a single shared object: a search among live components, a component
 * that outlives scene loads, and an asset loaded on first use. The lookups keep static state per
 * type, so a result cached by one step is seen by the next. The asset test therefore unloads its
 * instance and clears its loader before it ends.
 */
#include "common/scheduling/AssetSingleton.h"
#include "common/scheduling/PersistentSingletonComponent.h"
#include "common/scheduling/SceneLoads.h"
#include "common/scheduling/SingletonComponent.h"

#include "common/scheduling/LogLines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zanvo::Common {
namespace {

class Radar : public SingletonComponent<Radar> {};

TEST(SingletonComponentTest, FindsTheOneLiveComponentAndTellsWhenThereIsNoneOrSeveral) {
    Testing::LogLines log;
    EXPECT_EQ(Radar::instanceOptional(), nullptr);
    EXPECT_TRUE(log.lines.empty()) << "the optional lookup is silent";
    EXPECT_EQ(Radar::instance(), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].second, "Requested singleton of type Radar not found.");
    EXPECT_EQ(log.lines[0].first, LogSeverity::Error);

    {
        Radar first;
        EXPECT_EQ(Radar::instance(), &first);
        Radar second;
        // With two components alive a fresh search would fail, so getting the first one back
        // proves that the earlier result was reused.
        EXPECT_EQ(Radar::instance(), &first) << "cached";
    }
    log.lines.clear();
    {
        Radar a;
        Radar b;
        // Both components exist before this lookup, so there is no earlier result to return and
        // the search counts two.
        EXPECT_EQ(Radar::instance(), nullptr) << "the cache went with the destroyed component";
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].second, "Requested singleton of type Radar has 2instances.");
    }
}

// Writes each hook call into a vector owned by the test, which must outlive the component. A
// duplicate only raises a flag here, so the test can keep one on the stack.
class Keeper : public PersistentSingletonComponent<Keeper> {
public:
    explicit Keeper(std::vector<std::string>& calls) : calls_(calls) {}
    bool refused = false;

protected:
    void OnPersistentSingletonAwake() override { calls_.push_back("awake"); }
    void OnPersistentSingletonDestroyed() override { calls_.push_back("destroyed"); }
    void OnSceneSwitched() override { calls_.push_back("switched"); }
    void OnAwakeOrSwitch() override { calls_.push_back("awake or switch"); }
    void DestroyDuplicate() override { refused = true; }

private:
    std::vector<std::string>& calls_;
};

TEST(PersistentSingletonComponentTest, OneInstanceFollowsSceneLoadsAfterItsFirstFrame) {
    std::vector<std::string> calls;
    auto keeper = std::make_unique<Keeper>(calls);
    keeper->Awake();
    // A load reported between Awake and Start adds no "switched" entry to the calls checked below.
    SceneLoads::NotifySceneLoaded();  // the load that made it
    keeper->Start();
    EXPECT_EQ(Keeper::instance(), keeper.get());

    std::vector<std::string> otherCalls;
    Keeper duplicate(otherCalls);
    duplicate.Awake();
    EXPECT_TRUE(duplicate.refused);
    EXPECT_EQ(Keeper::instance(), keeper.get());

    SceneLoads::NotifySceneLoaded();
    keeper->OnDestroy();
    keeper.reset();
    // The component is gone by now, so this load must add nothing after "destroyed".
    SceneLoads::NotifySceneLoaded();
    EXPECT_FALSE(Keeper::instanceExists());
    EXPECT_EQ(calls, (std::vector<std::string>{"awake", "awake or switch", "switched", "awake or switch", "destroyed"}));
    EXPECT_TRUE(otherCalls.empty());
}

struct Tuning : AssetSingleton<Tuning> {
    int value = 1;
    int created = 0;

protected:
    void OnCreate() override { ++created; }
};

TEST(AssetSingletonTest, LoadsOnceByTypeNameOrFallsBackToDefaults) {
    Testing::LogLines log;
    std::vector<std::string> paths;
    Tuning::SetResourceLoader([&](const std::string& path) -> std::unique_ptr<Tuning> {
        paths.push_back(path);
        auto loaded = std::make_unique<Tuning>();
        loaded->value = 42;
        return loaded;
    });
    EXPECT_EQ(Tuning::instance().value, 42);
    EXPECT_EQ(&Tuning::instance(), &Tuning::instance());
    EXPECT_EQ(paths, std::vector<std::string>{"Tuning"});
    EXPECT_TRUE(log.lines.empty());

    Tuning::Unload();
    // Replaces the loader that captured the local vector, and finds nothing, which leads to the
    // default value 1.
    Tuning::SetResourceLoader([](const std::string&) { return std::unique_ptr<Tuning>(); });
    EXPECT_EQ(Tuning::instance().value, 1);
    // This second access returns the object made by the line above, so OnCreate ran once and one
    // warning was logged.
    EXPECT_EQ(Tuning::instance().created, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogSeverity::Warning);
    EXPECT_EQ(log.lines[0].second, "No instance of Tuning found, using default values");
    Tuning::Unload();
    Tuning::SetResourceLoader({});
}

}  // namespace
}  // namespace Zanvo::Common
