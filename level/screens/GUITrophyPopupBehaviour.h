#pragma once

#include "game/trophy/TrophyReferenceId.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"

#include <boost/describe/enum.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace engine {
class GuiText;
class GuiTexture;
}  // namespace engine

namespace game {
class TrophyData;
}

namespace level {

enum class TrophyPopupState : std::int32_t { Hidden = 0, AnimatingIn = 1, Showing = 2, AnimatingOut = 3 };
BOOST_DESCRIBE_ENUM(TrophyPopupState, Hidden, AnimatingIn, Showing, AnimatingOut)

// The strip that slides up when a trophy is won during play, shows its name and picture with a
// glow sweeping across for two seconds and slides away; trophies won together wait their turn.
class GUITrophyPopupBehaviour : public engine::Component {
public:
    static constexpr int QUEUE_SIZE_MAX = 10;
    static constexpr float ANI_SPEED = 4.0f;
    static constexpr glm::vec3 HIDDEN_OFFSET{0.0f, -0.3f, 0.0f};
    static constexpr float SHOW_TIME = 2.0f;

    engine::GuiText* trophyNameText = nullptr;
    engine::GuiTexture* trophyTexture = nullptr;
    engine::GuiTexture* overlayGlow = nullptr;
    float glowAniSpeed = 1.0f;
    float glowAniStartPosX = 0.35f;
    float glowAniEndPosX = 0.65f;

    static void registerFields(engine::FieldList<GUITrophyPopupBehaviour>& f);

    void init();
    void show(int trophyIndex) { push(trophyIndex); }
    void emptyQueue();
    TrophyPopupState getState() const { return state; }
    int getQueueSize() const { return queueSize; }

protected:
    void awake() override;
    void update() override;

private:
    void push(int trophyIndex);
    int pop();
    void place();

    std::array<int, QUEUE_SIZE_MAX> queue{};
    int queueFront = 0;
    int queueBack = 0;
    int queueSize = 0;
    glm::vec3 shownPos{0.0f};
    glm::vec3 hiddenPos{0.0f};
    float aniFactor = 0.0f;
    float showTimeLeft = 0.0f;
    float glowAlphaMax = 0.0f;
    TrophyPopupState state = TrophyPopupState::Hidden;
    engine::Ref<game::TrophyData> trophyData;
};

}  // namespace level
