/*
 * Passes the arguments on and returns the result as exit code.
 */
#include "app/Program.h"

int main(int argc, char** argv) {
    return app::Program::main(argc, argv);
}
