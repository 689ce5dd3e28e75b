#include "common/utility/FileSystemExtensions.h"

#include "common/utility/Exceptions.h"

namespace Zanvo::Common::Utility {

void FileSystemExtensions::WriteAllBytes(IFile& file, std::span<const std::uint8_t> bytes) {
    std::unique_ptr<Stream> output = file.OpenWrite(true);
    output->Write(bytes);
    output->Close();
}

std::vector<std::uint8_t> FileSystemExtensions::ReadAllBytes(IFile& file) {
    std::unique_ptr<Stream> input = file.OpenRead();
    return StreamExtensions::ReadAllBytes(*input);
}

void FileSystemExtensions::SaveRawData(IFile& file, std::span<const std::uint8_t> data) {
    file.Save([data](Stream& output) { output.Write(data); });
}

void FileSystemExtensions::SaveRawData(IFile& file, std::span<const std::uint8_t> data, std::int64_t offset,
                                       std::int64_t count) {
    if (offset < 0 || static_cast<std::uint64_t>(offset) > data.size()) {
        throw ArgumentOutOfRangeException("offset");
    }
    if (count < 0 || static_cast<std::uint64_t>(count) > data.size() - static_cast<std::uint64_t>(offset)) {
        throw ArgumentOutOfRangeException("count");
    }
    SaveRawData(file, data.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

std::vector<std::uint8_t> FileSystemExtensions::LoadRawData(IFile& file) {
    return file.Load([](Stream& input) { return StreamExtensions::ReadAllBytes(input); });
}

}  // namespace Zanvo::Common::Utility
