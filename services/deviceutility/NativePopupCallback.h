#pragma once

#include <functional>
#include <string>

namespace Zanvo::Common::Plugins::DeviceUtility {

// Called with the text of the button that closed a native popup.
using NativePopupCallback = std::function<void(const std::string& pressedButton)>;

}  // namespace Zanvo::Common::Plugins::DeviceUtility
