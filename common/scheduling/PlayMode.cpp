/*
 * Keeps the play-mode switch in one atomic, so threads can read and set it without a lock.
 */
#include "common/scheduling/PlayMode.h"

#include <atomic>

namespace Zanvo::Common {

namespace {
std::atomic<bool> s_playing{true};
}

bool PlayMode::IsPlaying() {
    return s_playing.load();
}

void PlayMode::SetPlaying(bool playing) {
    s_playing.store(playing);
}

}  // namespace Zanvo::Common
