#pragma once

#include <string>

namespace engine {

// Why a data file was refused: the file (relative to the data folder), the place in it
// (1-based line and column in bytes; 0 when the fault is not at a place) and what is wrong.
struct DataError {
    std::string file;
    int line = 0;
    int column = 0;
    std::string what;

    // "scenes/level1.json:12:7: unknown field 'sped' of component type 'Mover'"
    std::string message() const;
};

}  // namespace engine
