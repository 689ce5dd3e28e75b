/*
 * Bridges the storage's byte streams to the standard streams the BSON serializer expects, wrapping
 * each payload stream for the length of one call.
 */
#include "common/utility/BsonFileStorage.h"

#include "common/utility/Exceptions.h"
#include "common/utility/SerializerStreams.h"

namespace Zanvo::Common::Utility {

BsonFileStorage::BsonFileStorage(std::shared_ptr<IDirectory> directory,
                                 std::shared_ptr<Serialization::IBsonSerializer> bsonSerializer)
    : BaseFileStorage(std::move(directory)), bsonSerializer_(std::move(bsonSerializer)) {
    // The base constructor has run by now, so a null directory is reported before a null
    // serializer.
    if (!bsonSerializer_) {
        throw ArgumentNullException("bsonSerializer");
    }
}

void BsonFileStorage::WriteData(Stream& outputStream, Serialization::ConstRef obj) {
    SerializerOutput output(outputStream);
    bsonSerializer_->WriteBsonObject(obj, output.get());
    // Comes after the whole document is written, and is not reached if the serializer throws.
    output.Finish();
}

void BsonFileStorage::ReadData(Stream& inputStream, Serialization::MutRef target) {
    SerializerInput input(inputStream);
    bsonSerializer_->ReadBsonObject(target, input.get());
}

}  // namespace Zanvo::Common::Utility
