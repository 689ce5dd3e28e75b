#pragma once

#include "menu/framework/MenuBehaviour.h"

#include "engine/Asset.h"

#include <string>

namespace menu {

// The main menu's station. On every arrival: the welcome message once per version, the daily
// reward when one is due, and one Game Center log-in per run.
class MainMenuBehaviour : public MenuBehaviour {
public:
    static constexpr const char* COINS_BY_DAILYREWARD_HEADER = "GOOD TO SEE YOU!";
    static constexpr const char* COINS_BY_DAILYREWARD_TEXT =
        "Thank you for playing Tarnwick today. Your reward is {0} Star Coins!";
    static constexpr const char* POPUP_OK_BUTTON_TEXT = "YEAH!";

    engine::SoundClipAsset popupOpenCloseSound;
    // Scene data; an empty header or text shows no welcome message.
    std::string welcomeHeader;
    std::string welcomeText;

    static void registerFields(engine::FieldList<MainMenuBehaviour>& f);

    void cameraDidMoveToMenu() override;
    virtual void popupDidClose();

    bool isShowingPopup() const { return showingPopup; }
    // For a new run (tests): Game Center has not been tried.
    static void resetRun() { hasTriedToLogInToGameCenter = false; }

protected:
    void awake() override;

private:
    engine::Routine arrival();
    engine::Routine showPopup(std::string header, std::string text);

    static inline bool gameCenterAvailable = false;
    static inline bool hasTriedToLogInToGameCenter = false;
    bool showingPopup = false;
    engine::RoutineHandle arrivalRoutine;
};

}  // namespace menu
