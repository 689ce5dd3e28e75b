#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class ComponentRegistry;
}

namespace game {

// The house keeper carries components whose behaviour belongs to higher layers. Until the
// video-ad handler's layer registers its own, this stands in under the same name with what
// start-up needs of it: being created.
class AdColonyConnectStandIn : public engine::Component {
public:
    // The video-ad service's four events; only the iPhone build wires them.
    void AdColonyOnVirtualCurrencyAwarded(const std::string& amount);
    void AdColonyOnTakeoverBegan(const std::string& zone);
    void AdColonyOnTakeoverEnded(const std::string& zone);
    void AdColonyOnVideoAdNotServed(const std::string& zone);
};

// Registers the stand-in only under a name that is still free, so a layer that registered its
// real component first keeps it.
void registerStartupStandIns(engine::ComponentRegistry& registry);

}  // namespace game
