/*
 * Fills in the two payload hooks of the file storage base with a shared BSON serializer, so
 * naming, saving, loading and reverting stay in the base class.
 */
#pragma once

#include "common/serialization/ISerializer.h"
#include "common/utility/BaseFileStorage.h"

namespace Zanvo::Common::Utility {

// Items as BSON documents.
class BsonFileStorage : public BaseFileStorage {
public:
    BsonFileStorage(std::shared_ptr<IDirectory> directory, std::shared_ptr<Serialization::IBsonSerializer> bsonSerializer);

protected:
    void WriteData(Stream& outputStream, Serialization::ConstRef obj) override;
    void ReadData(Stream& inputStream, Serialization::MutRef target) override;

private:
    std::shared_ptr<Serialization::IBsonSerializer> bsonSerializer_;
};

}  // namespace Zanvo::Common::Utility
