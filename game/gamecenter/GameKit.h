#pragma once

#include "engine/Component.h"

#include <string>

namespace game {

class TrophyData;

// Game Center sign-in and trophy reports, on the house keeper's persistent object.
class GameKit : public engine::Component {
public:
    ~GameKit() override;

    static GameKit* getInstance() { return instance; }
    // Re-sends reports that did not reach Game Center; the house keeper calls it with the web
    // service refresh.
    static void requestUpdate();

    void logIn();
    void gameCenterLoginOk(const std::string& playerAlias);
    void gameCenterLoginFail(const std::string& notUsed);

    // The catalogue of the current scene, looked up each time: the one of the first scene is
    // gone after the first level load. Null (with a log error) when the scene has none.
    const TrophyData* getTrophyData() const;

protected:
    void awake() override;
    void start() override;

private:
    static GameKit* instance;
};

}  // namespace game
