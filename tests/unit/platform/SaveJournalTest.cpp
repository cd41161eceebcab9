#include "platform/SaveJournal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "HalfWritingFileSystem.h"
#include "platform/AtomicWriteBatch.h"
#include "platform/Crypto.h"
#include "platform/FileSystem.h"

namespace {

namespace fs = std::filesystem;
using platform::AtomicWriteBatch;
using platform::SaveJournal;
using platform::WriteFailure;

// Writes fail as on a full disk.
class FullDiskFileSystem : public platform::FileSystem {
protected:
    bool WriteAll(int, std::string_view) override {
        errno = ENOSPC;
        return false;
    }
};

class SaveJournalTest : public ::testing::Test {
public:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tapmarch-journal-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "map1");
        SaveJournal::GetInstance().Open(dir.string());
    }
    void TearDown() override {
        SaveJournal::GetInstance().Open("");
        fs::remove_all(dir);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Read(const std::string& name) const { return files().ReadFile(Path(name)).value_or("<missing>"); }
    static platform::FileSystem& files() { return platform::FileSystem::GetInstance(); }
    void Write(const std::string& name, const std::string& bytes) const { ASSERT_TRUE(files().WriteFileAtomic(Path(name), bytes)); }
    // One save point: every file of it holds round.
    platform::CommitResult Save(const std::string& round, platform::FileSystem& fileSystem = platform::FileSystem::GetInstance()) {
        AtomicWriteBatch batch(fileSystem);
        for (const char* name : {"user_data", "global_variable_data", "map1/VariableData", "map1/element_tree", "preferences.json"})
            batch.Add(Path(name), round);
        return batch.Commit();
    }
    void ExpectRound(const std::string& round) const {
        for (const char* name : {"user_data", "global_variable_data", "map1/VariableData", "map1/element_tree", "preferences.json"})
            EXPECT_EQ(Read(name), round) << name;
    }
    std::vector<std::string> Slots() const {
        std::vector<std::string> found;
        for (const std::string& name : files().ListDirectory(dir.string()))
            if (name.starts_with(SaveJournal::kSlotName)) found.push_back(name);
        return found;
    }
    fs::path dir;
};

// The commit is the flush of the slot: a crash after it, with the files not yet (or half)
// written, is completed at the next start; a start after a clean run finds nothing to do.
TEST_F(SaveJournalTest, ACommittedSetIsCompletedAtTheNextStart) {
    ASSERT_TRUE(Save("1").ok);
    ASSERT_TRUE(Save("2").ok);
    ExpectRound("2");
    EXPECT_FALSE(Slots().empty());
    // As a crash before the files were written leaves them: some old, one torn.
    Write("user_data", "1");
    Write("map1/element_tree", "");
    fs::remove(Path("preferences.json"));
    SaveJournal::GetInstance().Open(dir.string());
    ExpectRound("2");
    EXPECT_TRUE(Slots().empty());
    ASSERT_TRUE(Save("3").ok);
    SaveJournal::GetInstance().Open(dir.string());
    ExpectRound("3");
}

// A set that cannot be written in full writes nothing of itself, before and after a restart,
// and says why.
TEST_F(SaveJournalTest, ASetThatCannotBeWrittenInFullWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(SaveJournalTest&)> arrange;
        platform::FileSystem* fileSystem;
        WriteFailure failure;
    };
    testsupport::HalfWritingFileSystem halfWriting;
    FullDiskFileSystem fullDisk;
    const Case cases[] = {
        {"a directory in a file's place", [](SaveJournalTest& t) { fs::create_directories(t.dir / "map1" / "element_tree"); }, nullptr,
         WriteFailure::OTHER},
        {"the disk is full", [](SaveJournalTest&) {}, &fullDisk, WriteFailure::NO_SPACE},
        {"writes stop half-way", [](SaveJournalTest&) {}, &halfWriting, WriteFailure::OTHER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir / "map1");
        SaveJournal::GetInstance().Open(dir.string());
        // An earlier save of every file but the element, whose file is new in this set.
        for (const char* name : {"user_data", "global_variable_data", "map1/VariableData", "preferences.json"}) Write(name, "1");
        c.arrange(*this);
        platform::CommitResult result = Save("2", c.fileSystem ? *c.fileSystem : files());
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failure, c.failure) << result.error;
        for (const char* name : {"user_data", "global_variable_data", "map1/VariableData", "preferences.json"}) EXPECT_EQ(Read(name), "1") << name;
        EXPECT_FALSE(fs::is_regular_file(dir / "map1" / "element_tree"));
        SaveJournal::GetInstance().Open(dir.string());
        EXPECT_EQ(Read("user_data"), "1");
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
        // Once the fault is gone the next save point writes the set.
        fs::remove_all(dir / "map1" / "element_tree");
        ASSERT_TRUE(Save("3").ok);
        ExpectRound("3");
    }
}

// A removal is part of the set like a write.
TEST_F(SaveJournalTest, RemovalsAreCommittedWithTheSet) {
    ASSERT_TRUE(Save("1").ok);
    AtomicWriteBatch batch;
    batch.Add(Path("user_data"), "2");
    batch.Remove(Path("map1/element_tree"));
    bool told = false;
    batch.OnCommitted([&told](bool ok) { told = ok; });
    ASSERT_TRUE(batch.Commit().ok);
    EXPECT_TRUE(told);
    EXPECT_FALSE(fs::exists(dir / "map1" / "element_tree"));
    Write("map1/element_tree", "1");  // as if the removal had not reached the disk
    SaveJournal::GetInstance().Open(dir.string());
    EXPECT_FALSE(fs::exists(dir / "map1" / "element_tree"));
    EXPECT_EQ(Read("user_data"), "2");
}

// A slot that is damaged, of another form or names a file outside the folder is never replayed.
TEST_F(SaveJournalTest, DamagedOrHostileSlotsAreNotReplayed) {
    auto slot = [](uint64_t generation, const std::string& name, const std::string& bytes) {
        std::string out = "TMSJ";
        auto put = [&out](uint64_t value, int size) {
            for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        put(1, 2);
        put(generation, 8);
        put(1, 4);
        put(1, 1);
        put(name.size(), 4);
        out += name;
        put(bytes.size(), 4);
        out += bytes;
        put(platform::Crc32(out), 4);
        return out;
    };
    Write("user_data", "kept");
    const std::pair<const char*, std::string> cases[] = {
        {"outside the folder", slot(5, "../user_data", "hostile")},
        {"an absolute path", slot(5, Path("user_data"), "hostile")},
        {"a damaged checksum", [&] {
             std::string bytes = slot(5, "user_data", "damaged");
             bytes[bytes.size() - 1] ^= 1;
             return bytes;
         }()},
        {"cut short", slot(5, "user_data", "cut").substr(0, 20)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Write(std::string(SaveJournal::kSlotName) + "0", bytes);
        SaveJournal::GetInstance().Open(dir.string());
        EXPECT_EQ(Read("user_data"), "kept");
        EXPECT_FALSE(fs::exists(dir.parent_path() / "user_data") && Read("../user_data") == "hostile");
    }
    // Of two good slots the higher generation wins.
    Write(std::string(SaveJournal::kSlotName) + "0", slot(7, "user_data", "seven"));
    Write(std::string(SaveJournal::kSlotName) + "1", slot(6, "user_data", "six"));
    SaveJournal::GetInstance().Open(dir.string());
    EXPECT_EQ(Read("user_data"), "seven");
    EXPECT_EQ(SaveJournal::GetInstance().Generation(), 7u);
}

}  // namespace
