/*
 * Registers the first instance to awake as the shared one and forgets it when it is destroyed.
 */
#include "services/webservice/VoliskConnect.h"

#include "engine/Log.h"

namespace Zanvo::Plugins {

VoliskConnect* VoliskConnect::theInstance = nullptr;

VoliskConnect::~VoliskConnect() {
    if (theInstance == this) theInstance = nullptr;
}

VoliskConnect* VoliskConnect::GetTheInstance() { return theInstance; }

void VoliskConnect::awake() {
    // A second instance stays unregistered and requests no update; its destructor leaves the first
    // one's registration alone.
    if (theInstance) {
        engine::Log::error("VoliskConnect should only be instanced once.");
        return;
    }
    theInstance = this;
    RequestUpdateAll();
}

void VoliskConnect::RequestUpdateAll() {}

}  // namespace Zanvo::Plugins
