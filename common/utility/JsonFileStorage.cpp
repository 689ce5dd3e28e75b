/*
 * Supplies the JSON step of a file storage: the serializer writes to or reads from an adapter
 * wrapped around the file's stream.
 */
#include "common/utility/JsonFileStorage.h"

#include "common/utility/Exceptions.h"
#include "common/utility/SerializerStreams.h"

namespace Zanvo::Common::Utility {

JsonFileStorage::JsonFileStorage(std::shared_ptr<IDirectory> directory,
                                 std::shared_ptr<Serialization::IJsonSerializer> jsonSerializer)
    : BaseFileStorage(std::move(directory)), jsonSerializer_(std::move(jsonSerializer)) {
    // Tests the member, because the parameter has already been moved from.
    if (!jsonSerializer_) {
        throw ArgumentNullException("jsonSerializer");
    }
}

void JsonFileStorage::WriteData(Stream& outputStream, Serialization::ConstRef obj) {
    SerializerOutput output(outputStream);
    jsonSerializer_->WriteJsonValue(obj, output.get());
    // Reached only after the whole value is written; a serializer that throws skips it.
    output.Finish();
}

void JsonFileStorage::ReadData(Stream& inputStream, Serialization::MutRef target) {
    SerializerInput input(inputStream);
    jsonSerializer_->ReadJsonValue(target, input.get());
}

}  // namespace Zanvo::Common::Utility
