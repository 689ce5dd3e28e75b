#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace app {

// Frame times of a benchmark run, in seconds, and what they add up to.
class FrameStatistics {
public:
    void add(double seconds) { samples_.push_back(seconds); }
    // Processor time of all the program's threads (a software rasteriser's included) over the
    // same frames: steadier than the wall clock on a busy machine.
    void addProcessor(double seconds) { processorSeconds_ += seconds; }
    double processorMean() const { return samples_.empty() ? 0.0 : processorSeconds_ / static_cast<double>(samples_.size()); }
    std::size_t count() const { return samples_.size(); }
    bool empty() const { return samples_.empty(); }

    double mean() const;
    // The time that `fraction` of the frames stay within (nearest rank: 0.99 is the 99th
    // percentile; 0.5 the median). 0 without samples.
    double percentile(double fraction) const;
    double worst() const;
    // Frames per second of the mean frame time; 0 without samples.
    double framesPerSecond() const;

    // "mean 16.42 ms (60.9 fps), median 16.10 ms, 99th percentile 21.03 ms, worst 25.70 ms"
    std::string summary() const;

private:
    std::vector<double> samples_;
    double processorSeconds_ = 0.0;
};

}  // namespace app
