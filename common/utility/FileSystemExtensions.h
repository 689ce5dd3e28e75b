/*
 * Offers static helpers that store and fetch raw bytes or serialised values through an IFile
 * passed by the caller, holding no state of their own. Each serialised kind has a Load that fills
 * an existing object, and a template that creates the object and passes it to that Load.
 */
#pragma once

#include "common/serialization/ISerializer.h"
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
    // Stores the part of data that starts at offset; ArgumentOutOfRangeException names the
    // parameter that does not fit.
    static void SaveRawData(IFile& file, std::span<const std::uint8_t> data, std::int64_t offset, std::int64_t count);
    static std::vector<std::uint8_t> LoadRawData(IFile& file);

    // With an object serializer in its configured format.
    static void SaveObject(IFile& file, Serialization::ConstRef data, Serialization::ISerializer* serializer);
    // Fills the object behind target; a null serializer raises ArgumentNullException.
    static void LoadObject(IFile& file, Serialization::MutRef target, Serialization::ISerializer* serializer);
    // JSON through UTF-8 text.
    static void SaveJsonValue(IFile& file, Serialization::ConstRef data, Serialization::IJsonSerializer* serializer);
    static void LoadJsonValue(IFile& file, Serialization::MutRef target, Serialization::IJsonSerializer* serializer);
    static void SaveBsonObject(IFile& file, Serialization::ConstRef data, Serialization::IBsonSerializer* serializer);
    static void LoadBsonObject(IFile& file, Serialization::MutRef target, Serialization::IBsonSerializer* serializer);

    // T cannot be deduced and must be named by the caller, and it needs a default constructor.
    template <class T>
    static T LoadObject(IFile& file, Serialization::ISerializer* serializer) {
        // Value-initialised, so plain members that the serializer leaves alone are zero, not
        // indeterminate.
        T out{};
        LoadObject(file, Serialization::MutRef(out), serializer);
        return out;
    }
    template <class T>
    static T LoadJsonValue(IFile& file, Serialization::IJsonSerializer* serializer) {
        T out{};
        LoadJsonValue(file, Serialization::MutRef(out), serializer);
        return out;
    }
    template <class T>
    static T LoadBsonObject(IFile& file, Serialization::IBsonSerializer* serializer) {
        T out{};
        LoadBsonObject(file, Serialization::MutRef(out), serializer);
        return out;
    }
};

}  // namespace Zanvo::Common::Utility
