#pragma once

#include "common/utility/IFile.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Zanvo::Common::Utility {

// Conveniences over any file. The Save/Load forms go through the file's framed Save and Load;
// WriteAllBytes and ReadAllBytes touch the raw file.
class FileSystemExtensions {
public:
    static void WriteAllBytes(IFile& file, std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> ReadAllBytes(IFile& file);

    static void SaveRawData(IFile& file, std::span<const std::uint8_t> data);
    static void SaveRawData(IFile& file, std::span<const std::uint8_t> data, std::int64_t offset, std::int64_t count);
    static std::vector<std::uint8_t> LoadRawData(IFile& file);
};

}  // namespace Zanvo::Common::Utility
