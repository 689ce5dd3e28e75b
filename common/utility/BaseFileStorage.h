#pragma once

#include "common/utility/IDirectory.h"
#include "common/utility/IStorage.h"
#include "common/utility/Stream.h"

#include <memory>

namespace Zanvo::Common::Utility {

// Each item is the file of its name in one directory, saved and loaded through the file's framed
// Save and Load; subclasses write and read the payload.
class BaseFileStorage : public IStorage {
public:
    explicit BaseFileStorage(std::shared_ptr<IDirectory> directory);

    using IStorage::Load;
    void Save(std::string_view name, Serialization::ConstRef obj) override;
    void Load(Serialization::MutRef target, std::string_view name) override;
    bool ItemExists(std::string_view name) const override;
    void Delete(std::string_view name) override;
    bool Revert(std::string_view name) override;

    const std::shared_ptr<IDirectory>& directory() const { return directory_; }

protected:
    virtual void WriteData(Stream& outputStream, Serialization::ConstRef obj) = 0;
    virtual void ReadData(Stream& inputStream, Serialization::MutRef target) = 0;

private:
    std::shared_ptr<IDirectory> directory_;
};

}  // namespace Zanvo::Common::Utility
