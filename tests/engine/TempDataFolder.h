#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A data folder of its own for one test, removed afterwards.
class TempDataFolder {
public:
    TempDataFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("tarnwick-engine-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_ / "scenes");
        std::filesystem::create_directories(path_ / "templates");
    }
    ~TempDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};
