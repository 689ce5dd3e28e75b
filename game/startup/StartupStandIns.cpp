/*
 * Supplies a video-ad component whose event handlers do nothing, for a registry that has none
 * under that name.
 */
#include "game/startup/StartupStandIns.h"

#include "engine/ComponentRegistry.h"

namespace game {

void AdColonyConnectStandIn::AdColonyOnVirtualCurrencyAwarded(const std::string&) {}
void AdColonyConnectStandIn::AdColonyOnTakeoverBegan(const std::string&) {}
void AdColonyConnectStandIn::AdColonyOnTakeoverEnded(const std::string&) {}
void AdColonyConnectStandIn::AdColonyOnVideoAdNotServed(const std::string&) {}

void registerStartupStandIns(engine::ComponentRegistry& registry) {
    // The test sees only earlier registrations, so a real component has to be registered before
    // this runs.
    if (!registry.find("AdColonyConnect")) registry.add<AdColonyConnectStandIn>("AdColonyConnect");
}

}  // namespace game
