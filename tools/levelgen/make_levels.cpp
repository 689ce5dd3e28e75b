// Writes the level scenes from the level descriptions.
//   make_levels <descriptions folder> <output folder>
// Each description (data/levels/<scene>/<root>.json, see docs/levels.md) becomes one level root
// of its scene; the scenes, their ground meshes and the landscape materials go to the output
// folder, laid out like data/. A bad description stops the run with a message naming the level
// and the place, and nothing of that run is trusted (the build step fails).
#include "SceneWriter.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_levels <descriptions folder> <output folder>\n";
        return 2;
    }
    try {
        const auto levels = levelgen::SceneWriter::readAll(argv[1]);
        const int n = levelgen::SceneWriter::writeAll(levels, argv[2]);
        std::cout << "make_levels: " << n << " levels written\n";
    } catch (const std::exception& e) {
        std::cerr << "make_levels: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
