/*
 * Reduces the collected frame times to a mean, percentiles, a worst value and a one-line summary,
 * computed afresh from the samples on each call.
 */
#include "app/FrameStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace app {

double FrameStatistics::mean() const {
    if (samples_.empty()) return 0.0;
    return std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(samples_.size());
}

double FrameStatistics::percentile(double fraction) const {
    if (samples_.empty()) return 0.0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    // Nearest rank: the smallest value with at least `fraction` of the samples at or below it.
    const auto rank = static_cast<std::size_t>(std::ceil(clamped * static_cast<double>(sorted.size())));
    // Ranks count from 1: ten samples at 0.99 give ceil(9.9) = 10, so index 9, and at 0.5 rank 5,
    // index 4. A fraction of 0 gives rank 0, which the clamp lifts to 1.
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double FrameStatistics::worst() const {
    return samples_.empty() ? 0.0 : *std::max_element(samples_.begin(), samples_.end());
}

double FrameStatistics::framesPerSecond() const {
    const double m = mean();
    // This is the rate of the mean time, not the mean of the rates: frames of 10 and 30 ms average
    // 20 ms, so 50 fps.
    return m > 0.0 ? 1.0 / m : 0.0;
}

std::string FrameStatistics::summary() const {
    char text[160];
    std::snprintf(text, sizeof text, "mean %.2f ms (%.1f fps), median %.2f ms, 99th percentile %.2f ms, worst %.2f ms",
                  mean() * 1000.0, framesPerSecond(), percentile(0.5) * 1000.0, percentile(0.99) * 1000.0,
                  worst() * 1000.0);
    return text;
}

}  // namespace app
