/*
 * Tests saving and loading of named objects, from the storage classes down to the bytes of the
 * files they write. The fixture gives each test a temporary directory, a file system rooted there,
 * a JSON and a BSON serializer, and two differing sample objects. The storages combine that file
 * system with a serializer, and some tests go back through the same file system to inspect or
 * alter what was stored.
 */
#include "common/serialization/ZanvoSerializer.h"
#include "common/utility/BsonFileStorage.h"
#include "common/utility/Exceptions.h"
#include "common/utility/FileStream.h"
#include "common/utility/FileSystemExtensions.h"
#include "common/utility/JsonFileStorage.h"
#include "common/utility/SafeFileSystem.h"
#include "common/utility/TempDirectory.h"

#include <gtest/gtest.h>

#include <functional>

namespace storage_test {

struct Progress {
    std::string player;
    int level = 0;
    std::vector<double> times;
    friend bool operator==(const Progress&, const Progress&) = default;
};
// Boost.Describe needs this in the struct's own namespace. A field left out of the list would be
// invisible to code that walks the described members, though operator== would still compare it.
BOOST_DESCRIBE_STRUCT(Progress, (), (player, level, times))

}  // namespace storage_test

using namespace Zanvo::Common::Utility;
using Zanvo::Common::Serialization::ZanvoSerializer;
using Zanvo::Common::Serialization::ZanvoSerializerFormat;
using storage_test::Progress;
using utility_test::TempDirectory;
using utility_test::Text;

namespace {

class StorageTest : public ::testing::Test {
protected:
    // The limit is static and outlives a test. TearDown runs even when an ASSERT or exception ends
    // the test early, so a limit set in one test cannot make writes fail in the next.
    void TearDown() override { FileStream::SetWriteLimitForTesting(-1); }

    // Declared before system, whose initializer calls temp.path(); members are built in this order
    // and destroyed in reverse.
    TempDirectory temp;
    std::shared_ptr<SafeFileSystem> system =
        std::make_shared<SafeFileSystem>(temp.path(), std::vector<std::uint8_t>{'k'}, 1);
    std::shared_ptr<ZanvoSerializer> json = std::make_shared<ZanvoSerializer>(ZanvoSerializerFormat::Json);
    std::shared_ptr<ZanvoSerializer> bson = std::make_shared<ZanvoSerializer>(ZanvoSerializerFormat::Bson);
    // 1.5 and 2.25 are exact in binary, so equality after a round trip needs no tolerance.
    const Progress first{"Ada", 3, {1.5, 2.25}};
    const Progress second{"Ada", 4, {1.5}};
};

// Returns the parameter name carried by the exception, or "(accepted)" when nothing is thrown. An
// exception of another type escapes and fails the test.
std::string NullArgument(const std::function<void()>& action) {
    try {
        action();
    } catch (const ArgumentNullException& e) {
        return e.ParamName();
    }
    return "(accepted)";
}

}  // namespace

TEST_F(StorageTest, JsonAndBsonStoragesKeepNamedObjects) {
    JsonFileStorage jsonStorage(system, json);
    // The subdirectory lets both storages use the same item name without sharing a file.
    BsonFileStorage bsonStorage(system->Subdirectory("bson"), bson);
    for (IStorage* storage : {static_cast<IStorage*>(&jsonStorage), static_cast<IStorage*>(&bsonStorage)}) {
        EXPECT_FALSE(storage->ItemExists("progress"));
        storage->Save("progress", first);
        // Two saves are needed so that Revert has an earlier object to bring back.
        storage->Save("progress", second);
        EXPECT_TRUE(storage->ItemExists("progress"));
        EXPECT_EQ(storage->Load<Progress>("progress"), second);
        EXPECT_TRUE(storage->Revert("progress"));
        EXPECT_EQ(storage->Load<Progress>("progress"), first);
        storage->Delete("progress");
        EXPECT_FALSE(storage->ItemExists("progress"));
        EXPECT_THROW(storage->Save("progress.bak", first), ArgumentException);
    }
    // The payloads are the serializers' own formats inside the frame.
    jsonStorage.Save("progress", first);
    bsonStorage.Save("progress", first);
    const std::string jsonPayload = Text(FileSystemExtensions::LoadRawData(*system->File("progress")));
    EXPECT_EQ(jsonPayload.front(), '{');
    EXPECT_NE(jsonPayload.find("\"player\""), std::string::npos);
    const auto bsonPayload = FileSystemExtensions::LoadRawData(*system->File("bson/progress"));
    // A BSON document opens with its total length as a little-endian int32 and ends with a zero
    // byte, so the smallest takes 5 bytes. The low two length bytes suffice for a payload under
    // 65536 bytes.
    ASSERT_GE(bsonPayload.size(), 5u);
    EXPECT_EQ(bsonPayload[0] | bsonPayload[1] << 8, static_cast<int>(bsonPayload.size()));
    EXPECT_EQ(bsonPayload.back(), 0);
}

TEST_F(StorageTest, DamagedItemIsRefusedByTheFrameNotMisreadByTheSerializer) {
    BsonFileStorage storage(system, bson);
    storage.Save("progress", first);
    // ReadAllBytes returns the file with its frame, where LoadRawData gives only the payload; the
    // payload begins at offset 28.
    std::vector<std::uint8_t> bytes = FileSystemExtensions::ReadAllBytes(*system->File("progress"));
    bytes[28] ^= 0x40;  // the BSON document's length
    FileSystemExtensions::WriteAllBytes(*system->File("progress"), bytes);
    EXPECT_THROW(storage.Load<Progress>("progress"), InvalidTamperProofDataException);
}

TEST_F(StorageTest, FailedWriteKeepsThePreviousItem) {
    JsonFileStorage storage(system, json);
    storage.Save("progress", first);
    FileStream::SetWriteLimitForTesting(30);
    EXPECT_THROW(storage.Save("progress", second), IOException);
    FileStream::SetWriteLimitForTesting(-1);
    EXPECT_EQ(storage.Load<Progress>("progress"), first);
}

TEST_F(StorageTest, FileExtensionsRoundTripThroughEachSerializerForm) {
    auto file = system->File("ext");
    FileSystemExtensions::SaveObject(*file, first, json.get());
    EXPECT_EQ(FileSystemExtensions::LoadObject<Progress>(*file, json.get()), first);
    FileSystemExtensions::SaveObject(*file, second, bson.get());
    EXPECT_EQ(FileSystemExtensions::LoadObject<Progress>(*file, bson.get()), second);
    FileSystemExtensions::SaveJsonValue(*file, first, json.get());
    EXPECT_EQ(FileSystemExtensions::LoadJsonValue<Progress>(*file, json.get()), first);
    FileSystemExtensions::SaveBsonObject(*file, second, bson.get());
    EXPECT_EQ(FileSystemExtensions::LoadBsonObject<Progress>(*file, bson.get()), second);
    // Offset 1 and count 3 select 2, 3, 4 from the five bytes.
    FileSystemExtensions::SaveRawData(*file, std::vector<std::uint8_t>{1, 2, 3, 4, 5}, 1, 3);
    EXPECT_EQ(FileSystemExtensions::LoadRawData(*file), (std::vector<std::uint8_t>{2, 3, 4}));
}

TEST_F(StorageTest, MissingArgumentsAreNamed) {
    auto file = system->File("x");
    EXPECT_EQ(NullArgument([&] { JsonFileStorage(nullptr, json); }), "directory");
    EXPECT_EQ(NullArgument([&] { JsonFileStorage(system, nullptr); }), "jsonSerializer");
    EXPECT_EQ(NullArgument([&] { BsonFileStorage(system, nullptr); }), "bsonSerializer");
    EXPECT_EQ(NullArgument([&] { FileSystemExtensions::SaveObject(*file, first, nullptr); }), "serializer");
    EXPECT_EQ(NullArgument([&] { FileSystemExtensions::LoadJsonValue<Progress>(*file, nullptr); }), "serializer");
    EXPECT_EQ(NullArgument([&] { file->Save(WriteDataFunc()); }), "writeDataFunc");
}
