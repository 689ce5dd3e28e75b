#pragma once

#include "support/TempFolder.h"

#include <filesystem>

// A data folder of its own for one test, with the scenes and templates folders a data folder
// has, removed afterwards.
class TempDataFolder : public test_support::TempFolder {
public:
    TempDataFolder() : TempFolder("tarnwick-engine") {
        std::filesystem::create_directories(path() / "scenes");
        std::filesystem::create_directories(path() / "templates");
    }
};
