#pragma once

#include "engine/Component.h"

namespace Zanvo::Plugins {

// The connection to the maker's web service, on the house keeper's persistent object. This
// build makes no exchange: the update request is a hook with no effect.
class VoliskConnect : public engine::Component {
public:
    static constexpr const char* URL_ADCONTROL_PATH = "/adcontrol.php";

    ~VoliskConnect() override;

    // None before the first one is created.
    static VoliskConnect* GetTheInstance();
    virtual void RequestUpdateAll();

protected:
    void awake() override;

private:
    static VoliskConnect* theInstance;
};

}  // namespace Zanvo::Plugins
