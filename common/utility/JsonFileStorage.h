/*
 * Declares a file storage that overrides just the two steps turning an object into stream bytes
 * and back.
 */
#pragma once

#include "common/serialization/ISerializer.h"
#include "common/utility/BaseFileStorage.h"

namespace Zanvo::Common::Utility {

// Items as UTF-8 JSON text.
class JsonFileStorage : public BaseFileStorage {
public:
    JsonFileStorage(std::shared_ptr<IDirectory> directory, std::shared_ptr<Serialization::IJsonSerializer> jsonSerializer);

protected:
    void WriteData(Stream& outputStream, Serialization::ConstRef obj) override;
    void ReadData(Stream& inputStream, Serialization::MutRef target) override;

private:
    // Never null once construction succeeds; the shared pointer keeps the serializer alive as long
    // as this storage.
    std::shared_ptr<Serialization::IJsonSerializer> jsonSerializer_;
};

}  // namespace Zanvo::Common::Utility
