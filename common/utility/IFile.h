#pragma once

#include "common/utility/IFileSystemEntry.h"
#include "common/utility/StreamExtensions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

namespace Zanvo::Common::Utility {

class IFile : public virtual IFileSystemEntry {
public:
    virtual std::int64_t GetSize() const = 0;
    virtual void Delete() = 0;
    virtual void CopyTo(const IFile& destination, bool overwrite) = 0;
    virtual void MoveTo(const IFile& destination) = 0;
    // The raw file, without the frame.
    virtual std::unique_ptr<Stream> OpenRead() = 0;
    virtual std::unique_ptr<Stream> OpenWrite(bool replaceExisting) = 0;
    // Framed, verified and (for a SafeFileSystem) atomically replaced.
    virtual void Save(const WriteDataFunc& writeDataFunc) = 0;
    virtual void Load(const ReadDataFunc& readDataFunc) = 0;
    // Whether a backup was restored.
    virtual bool Revert() = 0;

    // Load with a callback that returns the value read.
    template <class F>
        requires(!std::is_void_v<std::invoke_result_t<F&, Stream&>>)
    auto Load(F&& readDataFunc) {
        std::optional<std::invoke_result_t<F&, Stream&>> result;
        Load(ReadDataFunc([&](Stream& stream) { result.emplace(readDataFunc(stream)); }));
        return std::move(*result);
    }
};

}  // namespace Zanvo::Common::Utility
