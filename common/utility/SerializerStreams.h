#pragma once

#include "common/utility/Stream.h"
#include "common/utility/StreamBuffer.h"

#include <istream>
#include <ostream>

namespace Zanvo::Common::Utility {

// A std::ostream over one of our streams for the serializers. Errors of the stream below come
// through as they were raised, not as a silently failed stream state.
class SerializerOutput {
public:
    explicit SerializerOutput(Stream& stream) : buffer_(stream), out_(&buffer_) { out_.exceptions(std::ios::badbit); }
    std::ostream* get() { return &out_; }
    // Pushes what is still buffered; call before the frame is finished.
    void Finish() { out_.flush(); }

private:
    StreamBuffer buffer_;
    std::ostream out_;
};

class SerializerInput {
public:
    explicit SerializerInput(Stream& stream) : buffer_(stream), in_(&buffer_) { in_.exceptions(std::ios::badbit); }
    std::istream* get() { return &in_; }

private:
    StreamBuffer buffer_;
    std::istream in_;
};

}  // namespace Zanvo::Common::Utility
