#pragma once

#include "app/ProgramOptions.h"

namespace app {

// The program around the game: reads the command line, picks the backends, opens the settings
// store and runs the main loop until the window closes or the frame/time limit is reached.
class Program {
public:
    // The whole program; returns the process exit status (2 for a bad command line, 1 when it
    // cannot start, 0 otherwise).
    static int main(int argc, char** argv);

    explicit Program(ProgramOptions options);
    int run();

private:
    ProgramOptions options_;
};

}  // namespace app
