/*
 * Exercises a file system confined to one root: which paths it hands out, how saves keep backups,
 * and how it recovers from damaged, interrupted or failed saves. Tests get file handles from it,
 * save and load framed data through them, and also alter the directory directly to imitate damage,
 * crashes or planted links. The fixture supplies a temporary root and a common salt. Side files
 * named after the main file, with .bak and .temp endings, carry the backup state, so many checks
 * compare the exact set of names on disk.
 */
#include "common/utility/Exceptions.h"
#include "common/utility/FileStream.h"
#include "common/utility/FileSystemExtensions.h"
#include "common/utility/IFile.h"
#include "common/utility/SafeFileSystem.h"
#include "common/utility/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>

using namespace Zanvo::Common::Utility;
using utility_test::Bytes;
using utility_test::TempDirectory;
using utility_test::Text;
namespace fs = std::filesystem;

namespace {

class SafeFileSystemTest : public ::testing::Test {
protected:
    // The write limit is global to FileStream. Resetting it here keeps a test that stops halfway
    // from making later saves fail.
    void TearDown() override { FileStream::SetWriteLimitForTesting(-1); }

    // Builds a new object on each call. Backup state lives on disk, so objects with different
    // counts can work on the same root.
    SafeFileSystem System(int backups = 0) const { return SafeFileSystem(root, Bytes("salt"), backups); }

    // Looks at the root itself without descending, and needs the root to exist, since the iterator
    // throws otherwise.
    std::set<std::string> FilesOnDisk() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(root)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Opens the path directly instead of through File(), which refuses names such as f.bak, and
    // which would bring in the recovery that loading through a handle performs.
    std::string LoadText(const fs::path& path) const {
        FileStream input(path, FileMode::Open, FileAccess::Read);
        return Text(StreamExtensions::ReadTamperProofData(
            input, [](Stream& s) { return StreamExtensions::ReadAllBytes(s); }, Bytes("salt")));
    }

    TempDirectory temp;
    // Must stay declared after temp, because members are initialised in declaration order and this
    // one is built from it. The directory is not created here.
    fs::path root = temp / "root";
};

// Catches ArgumentException alone, so a path that is refused with some other type of exception
// fails the test.
std::string RefusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ArgumentException& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

TEST_F(SafeFileSystemTest, PathsThatLeaveTheRootAreRefused) {
    fs::create_directories(root / "inside");
    fs::create_directories(temp / "outside");
    // Shares the leading text "root" with the real root, so a plain string-prefix comparison would
    // wrongly take it for something inside.
    fs::create_directories(temp / "root-sibling");
    std::ofstream(temp / "outside" / "secret") << "x";
    fs::create_directory_symlink(temp / "outside", root / "away");
    fs::create_symlink(temp / "outside" / "secret", root / "secretlink");
    fs::create_directory_symlink(root / "inside", root / "here");
    // The link targets do not exist here. The relative one climbs from root/inside to the
    // directory above the root, so it leaves as well, and loop points to itself and can never be
    // resolved.
    fs::create_symlink(temp / "outside" / "new", root / "dangling");
    fs::create_symlink("../../outside/new", root / "inside" / "relative");
    fs::create_symlink("loop", root / "loop");
    const SafeFileSystem system = System();
    // Messages quote the root as the file system itself reports it, so the expected texts are
    // built from that.
    const std::string r = system.absolutePath().string();

    struct Case {
        std::string path;
        std::string error;
    };
    // Covers lexical escapes, escapes through links, paths that resolve to the root itself and so
    // name no file, and endings reserved for side files. The explicit length 11 keeps the embedded
    // NUL in the string; the message shows it as a backslash and a zero. Empty and blank paths get
    // their own messages, without the root.
    const std::vector<Case> refused = {
        {"../outside/secret", "Invalid path: ../outside/secret, when root is " + r},
        {"inside/../../x", "Invalid path: inside/../../x, when root is " + r},
        {"..\\outside\\secret", "Invalid path: ..\\outside\\secret, when root is " + r},
        {"../root-sibling/x", "Invalid path: ../root-sibling/x, when root is " + r},
        {"/etc/passwd", "Invalid path: /etc/passwd, when root is " + r},
        {std::string("ok\0/../../x", 11), "Invalid path: ok\\0/../../x, when root is " + r},
        {"away/secret", "Invalid path: away/secret, when root is " + r},
        {"secretlink", "Invalid path: secretlink, when root is " + r},
        {"dangling", "Invalid path: dangling, when root is " + r},
        {"here/relative", "Invalid path: here/relative, when root is " + r},
        {"loop/x", "Invalid path: loop/x, when root is " + r},
        {".", "Invalid path: ., when root is " + r},
        {"inside/..", "Invalid path: inside/.., when root is " + r},
        {"a.bak", "Invalid path: a.bak, when root is " + r},
        {"a.temp", "Invalid path: a.temp, when root is " + r},
        {"a.bak.baktmp", "Invalid path: a.bak.baktmp, when root is " + r},
        {"", "Value cannot be null or empty."},
        {" \t", "Value cannot be null or whitespace"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(RefusalOf([&] { system.File(c.path); }), c.error) << c.path;
    }
    EXPECT_EQ(RefusalOf([&] { system.Subdirectory("away"); }), "Invalid path: away, when root is " + r);
    EXPECT_EQ(RefusalOf([&] { system.WithPath(".."); }), "Invalid path: .., when root is " + r);

    // Within the root all of these are fine.
    EXPECT_EQ(system.File("inside\\a")->absolutePath(), root / "inside" / "a");
    // The path is judged after normalising: ".." is fine while the result stays below the root,
    // and so is an absolute path that lies inside it. The link name "here" is kept in the result
    // rather than replaced by its target.
    EXPECT_EQ(system.File("inside/../b")->absolutePath(), root / "b");
    EXPECT_EQ(system.File((root / "c").string())->absolutePath(), root / "c");
    EXPECT_EQ(system.File("here/d")->absolutePath(), root / "here" / "d");
    // The root is a valid directory, though "." was refused above as a file.
    EXPECT_EQ(system.Subdirectory(".")->absolutePath(), root);
    // A directory confines paths to itself.
    auto inside = system.Subdirectory("inside");
    // "../e" would still be inside the outer root, but the directory object measures against its
    // own path.
    EXPECT_EQ(RefusalOf([&] { inside->File("../e"); }),
              "Invalid path: ../e, when root is " + (root / "inside").string());
}

// Links planted in the root, or swapped in after an entry was handed out, never reach the
// framed file outside, which would read back fine with the same salt.
TEST_F(SafeFileSystemTest, LinksLeadingOutAreRefusedWhenUsed) {
    const fs::path outside = temp / "outside";
    // Uses the same salt as the root's system, so a link that was followed would yield a frame
    // that verifies. A wrong salt would hide an escape behind a checksum error.
    const SafeFileSystem outsideSystem(outside, Bytes("salt"));
    FileSystemExtensions::SaveRawData(*outsideSystem.File("secret"), Bytes("outside"));
    // Records the raw bytes of each outside file, header included, so writes and deletions show up
    // as well as changes. Files are opened by bare name, which relies on the outside directory
    // being flat.
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(outside)) {
            if (entry.is_regular_file()) {
                files[entry.path().lexically_relative(outside).string()] =
                    Text(FileSystemExtensions::ReadAllBytes(*outsideSystem.File(entry.path().filename().string())));
            }
        }
        return files;
    };
    const auto untouched = snapshot();
    auto loadAll = [](const std::vector<std::shared_ptr<IFile>>& files) {
        std::string read;
        for (const auto& file : files) {
            read += Text(FileSystemExtensions::LoadRawData(*file));
        }
        return read;
    };

    // plant prepares the root before use runs. use does the access and returns what it read; a
    // handle made inside it can go stale when the path is swapped afterwards.
    struct Case {
        std::string escape;
        std::function<void(const SafeFileSystem&)> plant;
        std::function<std::string(const SafeFileSystem&)> use;  // what it read
    };
    const std::vector<Case> cases = {
        {"a link listed by GetFiles()", [&](const SafeFileSystem&) { fs::create_symlink(outside / "secret", root / "f"); },
         [&](const SafeFileSystem& system) { return loadAll(system.GetFiles()); }},
        {"a link listed by GetSubdirectories()",
         [&](const SafeFileSystem&) { fs::create_directory_symlink(outside, root / "d"); },
         [&](const SafeFileSystem& system) {
             std::string read;
             for (const auto& directory : system.GetSubdirectories()) {
                 read += loadAll(directory->GetFiles());
             }
             return read;
         }},
        {"a link at F.bak that Revert() moves into place",
         [&](const SafeFileSystem& system) {
             FileSystemExtensions::SaveRawData(*system.File("f"), Bytes("mine"));
             fs::create_symlink(outside / "secret", root / "f.bak");
         },
         [&](const SafeFileSystem& system) {
             auto file = system.File("f");
             // Refusing the revert and reverting without following the link are both acceptable.
             // Swallowing the error lets the load that follows be tried in either case.
             try {
                 file->Revert();
             } catch (const IOException&) {
             }
             return Text(FileSystemExtensions::LoadRawData(*file));
         }},
        {"a link at F.bak.temp that Load() follows",
         [&](const SafeFileSystem&) { fs::create_symlink(outside / "secret", root / "f.bak.temp"); },
         [&](const SafeFileSystem& system) { return Text(FileSystemExtensions::LoadRawData(*system.File("f"))); }},
        {"a file swapped for a link after its handle was made",
         [&](const SafeFileSystem& system) { FileSystemExtensions::SaveRawData(*system.File("f"), Bytes("mine")); },
         [&](const SafeFileSystem& system) {
             // The handle is made while the path is still a regular file, so a check at creation
             // alone would not notice the link. The path has to be examined again on use.
             auto file = system.File("f");
             fs::remove(root / "f");
             fs::create_symlink(outside / "secret", root / "f");
             return Text(FileSystemExtensions::LoadRawData(*file));
         }},
        {"a folder swapped for a link after its handle was made",
         [&](const SafeFileSystem& system) { FileSystemExtensions::SaveRawData(*system.File("d/secret"), Bytes("mine")); },
         [&](const SafeFileSystem& system) {
             // Three handles are made while "d" is a real directory, then "d" becomes a link to
             // the outside one. This covers writing, reading, listing and recursive deletion
             // through a replaced parent.
             auto directory = system.Subdirectory("d");
             auto file = system.File("d/secret");
             auto newFile = system.File("d/new");
             fs::remove_all(root / "d");
             fs::create_directory_symlink(outside, root / "d");
             std::string read;
             for (const auto& action : std::vector<std::function<void()>>{
                      [&] { FileSystemExtensions::SaveRawData(*newFile, Bytes("written")); },
                      [&] { read += Text(FileSystemExtensions::LoadRawData(*file)); },
                      [&] { read += loadAll(directory->GetFiles()); },
                      [&] { directory->Delete(true); },
                  }) {
                 // Each action has its own try block, so a refused save does not keep the read,
                 // the listing or the delete from being attempted.
                 try {
                     action();
                 } catch (const IOException&) {
                 }
             }
             return read;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty root, so links and files of the previous one cannot
        // influence it. One backup is enabled because two of the cases plant links at side-file
        // names.
        fs::remove_all(root);
        fs::create_directories(root);
        const SafeFileSystem system = System(1);
        c.plant(system);
        std::string read;
        try {
            read = c.use(system);
        } catch (const std::exception& e) {
            // The error text is searched too, so a refusal that mentions "outside" would also fail
            // the check below.
            read = std::string("(refused) ") + e.what();
        }
        // "outside" is the content of the secret file. A case passes whether it was refused or
        // read something harmless, as long as this text is absent and the outside files are
        // unchanged.
        EXPECT_EQ(read.find("outside"), std::string::npos) << c.escape << ": " << read;
        EXPECT_EQ(snapshot(), untouched) << c.escape;
    }

    // Links that stay below the root still lead where they point.
    fs::remove_all(root);
    fs::create_directories(root / "inside");
    fs::create_directory_symlink(root / "inside", root / "here");
    fs::create_directory_symlink("inside", root / "there");
    const SafeFileSystem system = System();
    // One link is absolute and the other relative, yet both lead to inside, so the file saved
    // through the first is readable through the second and by its real path.
    FileSystemExtensions::SaveRawData(*system.File("here/x"), Bytes("kept"));
    EXPECT_EQ(Text(FileSystemExtensions::LoadRawData(*system.File("there/x"))), "kept");
    EXPECT_EQ(Text(FileSystemExtensions::LoadRawData(*system.File("inside/x"))), "kept");
}

TEST_F(SafeFileSystemTest, RelativePathsParentsAndSettings) {
    const SafeFileSystem system = System();
    const std::string r = system.absolutePath().string();
    EXPECT_EQ(system.ToRelativePath(root / "a" / "b"), "a/b");
    // The root has no relative path to itself. This message has a colon after "is", unlike the one
    // from File().
    EXPECT_EQ(RefusalOf([&] { system.ToRelativePath(root); }), "Invalid path: " + r + ", when root is: " + r);
    EXPECT_EQ(RefusalOf([&] { system.ToRelativePath(temp / "root-sibling"); }),
              "Invalid path: " + (temp / "root-sibling").string() + ", when root is: " + r);

    auto file = system.File("a/b/c.txt");
    EXPECT_EQ(file->name(), "c.txt");
    EXPECT_EQ(file->GetPath(system), "a/b/c.txt");
    auto parent = file->GetParent();
    EXPECT_EQ(parent->GetPath(system), "a/b");
    // The chain runs from a/b to a to the root, and the parent of the root is a null pointer, so
    // code that walks upwards must test for it.
    EXPECT_EQ(parent->GetParent()->GetParent()->absolutePath(), root);
    EXPECT_EQ(parent->GetParent()->GetParent()->GetParent(), nullptr);
    EXPECT_EQ(system.name(), "root");

    EXPECT_THROW(SafeFileSystem(root, std::nullopt, -1), ArgumentOutOfRangeException);
    // The With functions return a changed system and leave this one as it was: after WithBackups
    // and WithPath, the later checks still use the original root.
    EXPECT_EQ(system.WithBackups(3).backups(), 3);
    EXPECT_EQ(system.WithPath("sub").absolutePath(), root / "sub");
    EXPECT_EQ(Text(std::vector<std::uint8_t>(system.WithPath("sub").salt().begin(), system.WithPath("sub").salt().end())), "salt");
    EXPECT_FALSE(system.WithSalt(std::nullopt).hasSalt());
    EXPECT_TRUE(system.GetFiles().empty()) << "a missing root lists nothing";
}

TEST_F(SafeFileSystemTest, BackupsRotateAndRevertWalksBack) {
    struct Case {
        int backups;
        std::set<std::string> files;
    };
    const std::vector<Case> cases = {
        {0, {"f"}},
        {1, {"f", "f.bak"}},
        {2, {"f", "f.bak", "f.bak.bak"}},
    };
    for (const Case& c : cases) {
        fs::remove_all(root);
        auto file = System(c.backups).File("f");
        // With 2 backups, v4 ends up in f, v3 in f.bak and v2 in f.bak.bak, while v1 has dropped
        // out.
        for (const char* version : {"v1", "v2", "v3", "v4"}) {
            FileSystemExtensions::SaveRawData(*file, Bytes(version));
        }
        EXPECT_EQ(FilesOnDisk(), c.files) << c.backups << " backups";
        EXPECT_EQ(Text(FileSystemExtensions::LoadRawData(*file)), "v4");
        // Each revert moves one version back and uses up a backup: with 2 backups the loads give
        // v3, then v2. With none the loop is skipped and the first Revert() already returns false.
        for (int i = 1; i <= c.backups; ++i) {
            EXPECT_TRUE(file->Revert());
            EXPECT_EQ(Text(FileSystemExtensions::LoadRawData(*file)), "v" + std::to_string(4 - i));
        }
        const std::set<std::string> before = FilesOnDisk();
        // A revert without a backup must not remove the current file.
        EXPECT_FALSE(file->Revert()) << "nothing left to revert to";
        EXPECT_EQ(FilesOnDisk(), before);
        EXPECT_EQ(before, std::set<std::string>{"f"});
    }
}

TEST_F(SafeFileSystemTest, DamagedFileDoesNotPushOutTheLastGoodBackup) {
    auto file = System(1).File("f");
    FileSystemExtensions::SaveRawData(*file, Bytes("good-1"));
    FileSystemExtensions::SaveRawData(*file, Bytes("good-2"));
    // The frame had 28 + 6 = 34 bytes, so cutting it to 20 ends it inside the digest.
    fs::resize_file(root / "f", 20);
    EXPECT_THROW(FileSystemExtensions::LoadRawData(*file), InvalidTamperProofDataException);
    FileSystemExtensions::SaveRawData(*file, Bytes("good-3"));
    // An ordinary rotation would have moved the damaged file over good-1, the single backup. The
    // save must verify the current file before it lets it replace a backup.
    EXPECT_EQ(LoadText(root / "f.bak"), "good-1");
    EXPECT_EQ(Text(FileSystemExtensions::LoadRawData(*file)), "good-3");
}

TEST_F(SafeFileSystemTest, FileMovedAsideByAnInterruptedSaveIsRestored) {
    auto file = System(1).File("f");
    FileSystemExtensions::SaveRawData(*file, Bytes("only copy"));
    // Recreates the state in which the current file has been moved aside and no new one has taken
    // its place. Loading has to move it back, leaving no side file.
    fs::rename(root / "f", root / "f.bak.temp");
    EXPECT_EQ(Text(FileSystemExtensions::LoadRawData(*file)), "only copy");
    EXPECT_EQ(FilesOnDisk(), std::set<std::string>{"f"});

    fs::rename(root / "f", root / "f.bak.temp");
    // The save recovers the moved file first, so the old content becomes the backup instead of
    // being lost.
    FileSystemExtensions::SaveRawData(*file, Bytes("next"));
    EXPECT_EQ(FilesOnDisk(), (std::set<std::string>{"f", "f.bak"}));
    EXPECT_EQ(LoadText(root / "f.bak"), "only copy");

    // A damaged copy aside is not promoted.
    fs::remove(root / "f");
    std::ofstream(root / "f.bak.temp") << "torn";
    // Without a valid copy aside the load reports a missing file, and it does not fall back to
    // f.bak by itself. The caller has to ask for that with Revert().
    EXPECT_THROW(FileSystemExtensions::LoadRawData(*file), FileNotFoundException);
    EXPECT_TRUE(file->Revert());
    EXPECT_EQ(Text(FileSystemExtensions::LoadRawData(*file)), "only copy");
}

TEST_F(SafeFileSystemTest, FullDiskLeavesThePreviousFileReadable) {
    for (const int backups : {0, 1}) {
        fs::remove_all(root);
        auto file = System(backups).File("f");
        FileSystemExtensions::SaveRawData(*file, Bytes("previous"));
        // A single save has happened, so this is just "f" even with one backup. A failed save must
        // therefore not leave the old file rotated to f.bak.
        const std::set<std::string> before = FilesOnDisk();
        // The framed data needs 5028 bytes, more than each limit, so all four saves fail; 28 is
        // the size of the header alone.
        for (const std::int64_t limit : {0, 10, 28, 4000}) {
            FileStream::SetWriteLimitForTesting(limit);
            EXPECT_THROW(FileSystemExtensions::SaveRawData(*file, std::vector<std::uint8_t>(5000, 'n')), IOException)
                << "limit " << limit;
            FileStream::SetWriteLimitForTesting(-1);
            EXPECT_EQ(Text(FileSystemExtensions::LoadRawData(*file)), "previous") << "limit " << limit;
            EXPECT_EQ(FilesOnDisk(), before) << "limit " << limit;
        }
        // The failure comes from the callback after some data was written. It must reach the
        // caller and leave the old file in place, just as a failed write does.
        EXPECT_THROW(file->Save([](Stream& s) {
            s.Write(Bytes("half"));
            throw IOException("the writer gave up");
        }),
                     IOException);
        EXPECT_EQ(Text(FileSystemExtensions::LoadRawData(*file)), "previous");
        EXPECT_EQ(FilesOnDisk(), before);
    }
}

TEST_F(SafeFileSystemTest, SaltIsPartOfTheDigest) {
    auto file = System().File("f");
    FileSystemExtensions::SaveRawData(*file, Bytes("data"));
    // Reads the same file by the same name, so the missing salt is the single difference, and it
    // makes the digest mismatch.
    auto unsalted = System().WithSalt(std::nullopt).File("f");
    EXPECT_THROW(FileSystemExtensions::LoadRawData(*unsalted), InvalidTamperProofDataException);
    EXPECT_EQ(file->GetSize(), 28 + 4);
}

TEST_F(SafeFileSystemTest, RawFileOperations) {
    const SafeFileSystem system = System();
    auto a = system.File("a");
    auto b = system.File("deep/er/b");
    EXPECT_THROW(a->CopyTo(*b, false), FileNotFoundException);
    EXPECT_THROW(a->MoveTo(*b), FileNotFoundException);
    // Writes the bytes without a frame, which is why the copies below read back as plain "raw".
    FileSystemExtensions::WriteAllBytes(*a, Bytes("raw"));
    // With false, opening for writing refuses a file that already exists. CopyTo() treats its flag
    // the same way.
    EXPECT_THROW(a->OpenWrite(false), IOException);
    // The test never creates deep/er, so the copy has to make the missing parent directories.
    a->CopyTo(*b, false);
    EXPECT_THROW(a->CopyTo(*b, false), IOException);
    a->CopyTo(*b, true);
    EXPECT_EQ(Text(FileSystemExtensions::ReadAllBytes(*b)), "raw");
    auto c = system.File("c");
    b->MoveTo(*c);
    EXPECT_FALSE(b->exists());
    EXPECT_EQ(Text(FileSystemExtensions::ReadAllBytes(*c)), "raw");
    FileSystemExtensions::SaveRawData(*c, Bytes("framed"));

    std::vector<std::string> names;
    for (const auto& file : system.GetFiles()) {
        names.push_back(file->name());
    }
    std::ofstream(root / "c.temp") << "left over";
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"})) << "side files are not listed";
    // Counts direct children: "er" lies one level further down and is not listed.
    ASSERT_EQ(system.GetSubdirectories().size(), 1u);
    EXPECT_EQ(system.GetSubdirectories()[0]->name(), "deep");
    // Although b was moved away, deep still contains er, so a non-recursive delete must fail.
    EXPECT_THROW(system.Subdirectory("deep")->Delete(false), IOException);
    system.Subdirectory("deep")->Delete(true);
    EXPECT_FALSE(system.Subdirectory("deep")->exists());
    c->Delete();
    EXPECT_FALSE(c->exists());
}
