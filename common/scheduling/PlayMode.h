#pragma once

namespace Zanvo::Common {

// Whether the game is running. The routine runner and the application-state object refuse to
// be used outside play (a tool or editor session that would leak their hidden objects). A game
// process is in play from the start; a tool that links the library switches it off.
class PlayMode {
public:
    static bool IsPlaying();
    static void SetPlaying(bool playing);
};

}  // namespace Zanvo::Common
