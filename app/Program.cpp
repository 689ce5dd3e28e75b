#include "app/Program.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

int Program::main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    ParseResult parsed = parseProgramOptions(args, TARNWICK_DEFAULT_DATA_DIR, TARNWICK_VERSION);
    if (parsed.action == ParseResult::Action::Exit) {
        std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return Program(std::move(parsed.options)).run();
}

Program::Program(ProgramOptions options) : options_(std::move(options)) {}

int Program::run() {
    if (options_.quiet) engine::Log::setConsoleLevel(engine::LogLevel::Warning);
    if (!options_.logFile.empty() && !engine::Log::setFile(options_.logFile)) {
        std::fprintf(stderr, "tarnwick: cannot open the log file %s\n", options_.logFile.c_str());
        return 1;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options_.dataDir, ec)) {
        engine::Log::error("The data folder " + options_.dataDir +
                           " does not exist or is not a folder (give it with --data DIR)");
        return 1;
    }
    std::string settingsPath =
        options_.settingsFile.empty() ? engine::SettingsStore::defaultPath() : options_.settingsFile;
    engine::SettingsStore::setCurrent(engine::SettingsStore::open(settingsPath));
    return 0;
}

}  // namespace app
