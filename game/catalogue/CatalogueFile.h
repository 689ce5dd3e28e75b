#pragma once

#include <string>

namespace engine {
class Component;
}

namespace game {

// Sets a catalogue component's fields from a data file (for example "catalogue/volisks.json"):
// one JSON object whose members are the component's registered fields. The whole file is
// checked first; a bad file is refused with its place and nothing is set. True when set.
bool bindCatalogueFile(engine::Component& component, const std::string& path);

}  // namespace game
