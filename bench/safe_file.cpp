// Framed Save + Load of a 1 MB payload through a SafeFileSystem, beside writing and reading the
// raw bytes with the same flushing (write to a temporary file, fsync, rename, fsync the folder).

#include "common/utility/FileStream.h"
#include "common/utility/FileSystemExtensions.h"
#include "common/utility/SafeFileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace Zanvo::Common::Utility;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t PAYLOAD_SIZE = 1 << 20;

std::vector<std::uint8_t> Payload() {
    std::vector<std::uint8_t> payload(PAYLOAD_SIZE);
    for (std::size_t i = 0; i < payload.size(); ++i) {
        // The cast keeps bits 24 to 31 of the product, also where std::size_t has 64 bits: index 1
        // gives 0x9E3779B1 and so 0x9E, index 2 gives 0x13C6EF362 and so 0x3C. Every call yields
        // the same bytes, so both benchmarks store equal payloads.
        payload[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
    }
    return payload;
}

fs::path BenchDirectory(const char* name) {
    // The process id keeps runs started side by side apart. Both benchmarks end by deleting the
    // parent of the returned path, so each has to call this again when it starts.
    const fs::path directory = fs::temp_directory_path() / ("tarnwick-bench-" + std::to_string(::getpid())) / name;
    fs::create_directories(directory);
    return directory;
}

void FramedSaveLoad(benchmark::State& state) {
    const std::vector<std::uint8_t> payload = Payload();
    const fs::path directory = BenchDirectory("framed");
    const SafeFileSystem system(directory, std::vector<std::uint8_t>{'s', 'a', 'l', 't'}, static_cast<int>(state.range(0)));
    const auto file = system.File("data");
    for (auto _ : state) {
        FileSystemExtensions::SaveRawData(*file, payload);
        std::vector<std::uint8_t> loaded = FileSystemExtensions::LoadRawData(*file);
        benchmark::DoNotOptimize(loaded.data());
    }
    // Counts the payload once though it is written and read: 10 iterations count 10,485,760 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PAYLOAD_SIZE));
    fs::remove_all(directory.parent_path());
}

void RawSaveLoad(benchmark::State& state) {
    const std::vector<std::uint8_t> payload = Payload();
    const fs::path directory = BenchDirectory("raw");
    const fs::path path = directory / "data";
    const fs::path temp = directory / "data.temp";
    for (auto _ : state) {
        {
            FileStream output(temp, FileMode::Create, FileAccess::Write);
            output.Write(payload);
            // Flushed before the rename, so that the final name never stands for data still on its
            // way to the disk.
            output.FlushToDisk();
            output.Close();
        }
        fs::rename(temp, path);
        // The rename changes the folder rather than the file, so the new name needs a flush of its
        // own.
        FileStream::SyncDirectory(directory);
        FileStream input(path, FileMode::Open, FileAccess::Read);
        std::vector<std::uint8_t> loaded = StreamExtensions::ReadAllBytes(input);
        benchmark::DoNotOptimize(loaded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PAYLOAD_SIZE));
    fs::remove_all(directory.parent_path());
}

}  // namespace

// Waiting for the disk uses little processor time, hence the measurement by wall clock.
BENCHMARK(RawSaveLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FramedSaveLoad)->Arg(0)->Arg(1)->ArgName("backups")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
