/*
 * Builds raw-byte and serialised storage on the callbacks of IFile. The Save forms hand the file a
 * callback that writes to the stream it is given, and the Load forms one that reads from it.
 * Object, JSON and BSON forms share one pattern: check the serializer, adapt the stream, then let
 * the serializer work.
 */
#include "common/utility/FileSystemExtensions.h"

#include "common/utility/Exceptions.h"
#include "common/utility/SerializerStreams.h"

namespace Zanvo::Common::Utility {

void FileSystemExtensions::WriteAllBytes(IFile& file, std::span<const std::uint8_t> bytes) {
    std::unique_ptr<Stream> output = file.OpenWrite(true);
    output->Write(bytes);
    // Closed explicitly so that an error of the final flush reaches the caller; a FileStream's
    // destructor would swallow it.
    output->Close();
}

std::vector<std::uint8_t> FileSystemExtensions::ReadAllBytes(IFile& file) {
    std::unique_ptr<Stream> input = file.OpenRead();
    return StreamExtensions::ReadAllBytes(*input);
}

void FileSystemExtensions::SaveRawData(IFile& file, std::span<const std::uint8_t> data) {
    // The lambda copies the view, not the bytes, so the data must stay valid while the callback
    // runs.
    file.Save([data](Stream& output) { output.Write(data); });
}

void FileSystemExtensions::SaveRawData(IFile& file, std::span<const std::uint8_t> data, std::int64_t offset,
                                       std::int64_t count) {
    // Negative values are refused before the cast, which would turn them into huge ones.
    if (offset < 0 || static_cast<std::uint64_t>(offset) > data.size()) {
        throw ArgumentOutOfRangeException("offset");
    }
    // The offset is known to be within the data, so the subtraction cannot wrap. For 10 bytes and
    // offset 4, count may reach 6; offset 10 with count 0 is allowed.
    if (count < 0 || static_cast<std::uint64_t>(count) > data.size() - static_cast<std::uint64_t>(offset)) {
        throw ArgumentOutOfRangeException("count");
    }
    SaveRawData(file, data.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

std::vector<std::uint8_t> FileSystemExtensions::LoadRawData(IFile& file) {
    return file.Load([](Stream& input) { return StreamExtensions::ReadAllBytes(input); });
}

namespace {

template <class Serializer>
Serializer* Required(Serializer* serializer) {
    // Checked before Save or Load is called, so a null serializer leaves the file untouched.
    if (serializer == nullptr) {
        throw ArgumentNullException("serializer");
    }
    return serializer;
}

}  // namespace

void FileSystemExtensions::SaveObject(IFile& file, Serialization::ConstRef data, Serialization::ISerializer* serializer) {
    Required(serializer);
    file.Save([&](Stream& stream) {
        SerializerOutput output(stream);
        serializer->WriteObject(data, output.get());
        // Finish comes after the last write and inside the callback, while the stream is still in
        // use; an error it raises therefore leaves through Save.
        output.Finish();
    });
}

void FileSystemExtensions::LoadObject(IFile& file, Serialization::MutRef target, Serialization::ISerializer* serializer) {
    Required(serializer);
    // The callback returns nothing, as the result arrives through target, unlike LoadRawData,
    // whose callback returns the bytes.
    file.Load(ReadDataFunc([&](Stream& stream) {
        SerializerInput input(stream);
        serializer->ReadObject(target, input.get());
    }));
}

void FileSystemExtensions::SaveJsonValue(IFile& file, Serialization::ConstRef data,
                                         Serialization::IJsonSerializer* serializer) {
    Required(serializer);
    file.Save([&](Stream& stream) {
        SerializerOutput output(stream);
        serializer->WriteJsonValue(data, output.get());
        output.Finish();
    });
}

void FileSystemExtensions::LoadJsonValue(IFile& file, Serialization::MutRef target,
                                         Serialization::IJsonSerializer* serializer) {
    Required(serializer);
    file.Load(ReadDataFunc([&](Stream& stream) {
        SerializerInput input(stream);
        serializer->ReadJsonValue(target, input.get());
    }));
}

void FileSystemExtensions::SaveBsonObject(IFile& file, Serialization::ConstRef data,
                                          Serialization::IBsonSerializer* serializer) {
    Required(serializer);
    file.Save([&](Stream& stream) {
        SerializerOutput output(stream);
        serializer->WriteBsonObject(data, output.get());
        output.Finish();
    });
}

void FileSystemExtensions::LoadBsonObject(IFile& file, Serialization::MutRef target,
                                          Serialization::IBsonSerializer* serializer) {
    Required(serializer);
    file.Load(ReadDataFunc([&](Stream& stream) {
        SerializerInput input(stream);
        serializer->ReadBsonObject(target, input.get());
    }));
}

}  // namespace Zanvo::Common::Utility
