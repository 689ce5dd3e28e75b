// A menu scene with faults: a link to a station that is not there, a world sign without its
// level select or neighbours. Each is logged naming the object, and
// the menu still works.
#include "MenuFixture.h"

#include "menu/worlds/WorldMenuBehaviour.h"

#include "engine/LogCapture.h"

#include <fstream>

namespace menu_test {

class BadMenuDataTest : public MenuFixture {};

TEST_F(BadMenuDataTest, FaultsAreNamedAndTheMenuGoesOn) {
    std::ofstream(data_ / "scenes" / "brokenmenu.json") << R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -50], "components": [
        {"type": "Camera"}, {"type": "AudioSource"}, {"type": "ScreenFader"},
        {"type": "MenuCameraBehaviour", "fields": {"mainMenu": "main", "popupTemplate": "Menu/Popup",
                                                   "moveTimeForInitialMenu": 0}}]},
      {"name": "Main", "components": [{"type": "MainMenuBehaviour", "id": "main", "fields": {
          "cameraPosition": "mainPose", "menuLinks": ["toNowhere", "toWorld"]}}],
       "children": [{"name": "MainPose", "id": "mainPose", "position": [0, 0, -50]},
                    {"name": "ToNowhere", "components": [{"type": "MenuLink", "id": "toNowhere",
                        "fields": {"triggerGesture": "SwipeUp", "targetMenu": "noSuchStation"}}]},
                    {"name": "ToWorld", "components": [{"type": "MenuLink", "id": "toWorld",
                        "fields": {"triggerGesture": "SwipeLeft", "targetMenu": "lonelyWorld"}}]}]},
      {"name": "LonelyWorld", "position": [100, 0, 0], "components": [{"type": "WorldMenuBehaviour", "id": "lonelyWorld",
          "fields": {"worldIndex": 1, "pictureTextureName": "no_such_picture", "worldPicture": "pic"}}],
       "children": [{"name": "Picture", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "id": "pic", "fields": {"material": "Materials/Menu/WorldPicture"}}]}]}
    ]})";
    engine::LogCapture log;
    ASSERT_TRUE(engine().loadScene("brokenmenu"));
    frames(2);
    EXPECT_TRUE(log.contains("noSuchStation"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Not connected to any other world menues (world menu 'LonelyWorld')"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "No level select menu assigned (world menu 'LonelyWorld')"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Menu station 'LonelyWorld' has no cameraPosition"));
    while (popupShown()) tapPopupOk();

    // The link without a target says so; the good link still travels.
    drag({568, 200}, {568, 500});
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "No valid target set for menu link"));
    drag({900, 320}, {300, 320});
    auto* world = station<menu::WorldMenuBehaviour>("LonelyWorld");
    ASSERT_TRUE(runUntil([&] { return idleAt(world); }));
    // A locked world without its picture, level select or collider still travels home on Escape.
    tap({568, 320});
    pressBack();
    EXPECT_TRUE(runUntil([&] { return idleAt(camera()->mainMenu); }));
}

}  // namespace menu_test
