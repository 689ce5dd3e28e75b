#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Zanvo::Common::FlurryAnalytics {

// Parameters of an analytics event, kept in the order they were added.
using EventParameters = std::vector<std::pair<std::string, std::string>>;

}  // namespace Zanvo::Common::FlurryAnalytics
