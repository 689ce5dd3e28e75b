/*
 * These tests sort small sets of draw keys and compare the returned indices with an order worked
 * out by hand. A key pairs a queue number with a distance, and the result lists positions in the
 * input, so ties and odd values show up as exact index sequences. The last test covers where a
 * queue number comes from: a material takes it from its shader until one is set on the material
 * itself.
 */
#include "engine/render/DrawOrder.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::DrawKey;
using engine::RenderQueue;

TEST(DrawOrder, QueuesInOrderOpaqueFrontToBackTransparentBackToFront) {
    const std::vector<DrawKey> keys = {
        {RenderQueue::TRANSPARENT, 5.0f},   // 0
        {RenderQueue::GEOMETRY, 50.0f},     // 1
        {RenderQueue::TRANSPARENT, 20.0f},  // 2
        {RenderQueue::BACKGROUND, 1.0f},    // 3
        {RenderQueue::GEOMETRY, 1.0f},      // 4: same queue as 1 and nearer, goes before it
        {4020, 1.0f},                       // 5: overlay queue after every transparent one
        {RenderQueue::TRANSPARENT, 20.0f},  // 6: tie with 2, keeps its place after it
        {RenderQueue::ALPHA_TEST, 9.0f},    // 7
        {RenderQueue::TRANSPARENT, 100.0f}, // 8
        {RenderQueue::GEOMETRY, 50.0f},     // 9: tie with 1, keeps its place after it
    };
    // Queue decides first, then distance. Both geometry keys at 50 follow the one at 1, while the
    // transparent keys run 100, 20, 20, 5.
    const std::vector<std::size_t> expected = {3, 4, 1, 9, 7, 8, 2, 6, 0, 5};
    EXPECT_EQ(engine::computeDrawOrder(keys), expected);
}

// Enough ties that the sort partitions rather than inserting: each still keeps its place.
TEST(DrawOrder, ManyTiesKeepTheGivenOrder) {
    std::vector<DrawKey> keys;
    std::vector<std::size_t> opaque, transparent;
    for (std::size_t i = 0; i < 200; ++i) {
        // Indices 1, 4, 7 and so on become glass: 67 of the 200, interleaved with 133 opaque keys.
        const bool glass = i % 3 == 1;
        keys.push_back(glass ? DrawKey{RenderQueue::TRANSPARENT, 2.0f} : DrawKey{RenderQueue::GEOMETRY, 2.0f});
        (glass ? transparent : opaque).push_back(i);
    }
    std::vector<std::size_t> expected = opaque;
    expected.insert(expected.end(), transparent.begin(), transparent.end());
    EXPECT_EQ(engine::computeDrawOrder(keys), expected);
}

TEST(DrawOrder, NanDistanceSortsFarthestAndEmptyInputIsEmpty) {
    const std::vector<DrawKey> keys = {
        {RenderQueue::TRANSPARENT, 3.0f}, {RenderQueue::TRANSPARENT, std::nanf("")}, {RenderQueue::TRANSPARENT, 7.0f}};
    // The NaN key counts as farther than 7, so in a back-to-front queue it comes first.
    EXPECT_EQ(engine::computeDrawOrder(keys), (std::vector<std::size_t>{1, 2, 0}));
    EXPECT_TRUE(engine::computeDrawOrder({}).empty());
}

TEST(DrawOrder, MaterialQueueComesFromShaderUnlessSet) {
    struct Case {
        const char* shader;
        int queue;
    };
    for (const Case& c : {Case{"Diffuse", RenderQueue::GEOMETRY}, Case{"Transparent/Diffuse", RenderQueue::TRANSPARENT},
                          Case{"Particles/Additive", RenderQueue::TRANSPARENT}, Case{"Unlit/Texture", RenderQueue::GEOMETRY}}) {
        engine::Material material(c.shader);
        EXPECT_EQ(material.renderQueue(), c.queue) << c.shader;
    }
    engine::Material bar("Unlit/Texture");
    bar.setRenderQueue(4020);
    EXPECT_TRUE(bar.isTransparent());
    // Minus one withdraws the override of 4020, and the shader's own queue applies again.
    bar.setRenderQueue(-1);
    EXPECT_EQ(bar.renderQueue(), RenderQueue::GEOMETRY);
}

}  // namespace
