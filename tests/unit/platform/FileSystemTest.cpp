/*
 * Runs the file system and the preferences stored through it against a real temporary folder.
 * Faults come from swapping the global file system for one that writes half the bytes and then
 * reports failure; the real one is put back before the results are read. Both FileSystem and
 * Preferences are shared instances, so a test has to undo what it changes in them.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "HalfWritingFileSystem.h"
#include "platform/Preferences.h"

namespace {

namespace fs = std::filesystem;

using testsupport::HalfWritingFileSystem;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart; a folder left by an
        // earlier process with the same id is cleared first.
        dir = fs::temp_directory_path() / ("tapmarch-fs-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Null brings the real file system back. The replacement is a local of the test body, so
        // the global pointer must not outlast it.
        platform::FileSystem::SetInstance(nullptr);
        fs::remove_all(dir);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(FileSystemTest, AtomicWriteReplacesAndCreatesParents) {
    auto& files = platform::FileSystem::GetInstance();
    ASSERT_TRUE(files.WriteFileAtomic(Path("a/b/save.xml"), "first"));
    ASSERT_TRUE(files.WriteFileAtomic(Path("a/b/save.xml"), "second"));
    EXPECT_EQ(files.ReadFile(Path("a/b/save.xml")).value_or(""), "second");
    EXPECT_EQ(files.ListDirectory(Path("a/b")), std::vector<std::string>{"save.xml"});  // no temporary left
}

TEST_F(FileSystemTest, FailedWriteKeepsThePreviousFile) {
    ASSERT_TRUE(platform::FileSystem::GetInstance().WriteFileAtomic(Path("save.xml"), "the old save"));
    // Of the 22 bytes written below, 11 reach the disk before the failure. Written straight onto
    // save.xml they would leave "a much long" there.
    HalfWritingFileSystem failing;
    platform::FileSystem::SetInstance(&failing);
    EXPECT_FALSE(platform::FileSystem::GetInstance().WriteFileAtomic(Path("save.xml"), "a much longer new save"));
    platform::FileSystem::SetInstance(nullptr);
    EXPECT_EQ(platform::FileSystem::GetInstance().ReadFile(Path("save.xml")).value_or(""), "the old save");
    // The half-written temporary file has to be gone as well, not just the old save kept.
    EXPECT_EQ(platform::FileSystem::GetInstance().ListDirectory(dir.string()), std::vector<std::string>{"save.xml"});
}

TEST_F(FileSystemTest, PreferencesRoundTripAndSurviveAFailedSave) {
    auto& prefs = platform::Preferences::GetInstance();
    prefs.Load(Path("prefs.json"));
    prefs.SetString("MAP_START_TIME_map1", "1704067200");
    // Quotes, a line break and text beyond ASCII have to come through the JSON escaping unchanged,
    // in the key as well as in the value.
    prefs.SetString("键 with \"quotes\"", "值\n");
    prefs.SetFloat("TapBGM", 1.0f);
    ASSERT_TRUE(prefs.Save());

    HalfWritingFileSystem failing;
    platform::FileSystem::SetInstance(&failing);
    // Only the value in memory becomes 0; the file still says 1, which the reload below must bring
    // back.
    prefs.SetFloat("TapBGM", 0.0f);
    EXPECT_FALSE(prefs.Save());
    platform::FileSystem::SetInstance(nullptr);

    prefs.Load(Path("prefs.json"));
    EXPECT_EQ(prefs.GetString("MAP_START_TIME_map1"), "1704067200");
    EXPECT_EQ(prefs.GetString("键 with \"quotes\""), "值\n");
    EXPECT_FLOAT_EQ(prefs.GetFloat("TapBGM", -1.0f), 1.0f);
    EXPECT_EQ(prefs.GetString("TapBGM", "not text"), "not text");  // a float is not read as text
    // The instance outlives the test, so its values are dropped here before another test uses it.
    prefs.DeleteAll();
}

TEST_F(FileSystemTest, UnreadablePreferencesStartEmpty) {
    // The folder is new, so there is no copy to fall back on and the load has to end up empty.
    ASSERT_TRUE(platform::FileSystem::GetInstance().WriteFileAtomic(Path("prefs.json"), "{not json"));
    auto& prefs = platform::Preferences::GetInstance();
    prefs.Load(Path("prefs.json"));
    EXPECT_FALSE(prefs.HasKey("TapBGM"));
}

// The preferences hold the map start times: an unreadable or missing file falls back to the copy
// written with it, and the unreadable file is kept.
TEST_F(FileSystemTest, UnreadableOrMissingPreferencesComeBackFromTheirCopy) {
    auto& files = platform::FileSystem::GetInstance();
    auto& prefs = platform::Preferences::GetInstance();
    prefs.Load(Path("prefs.json"));
    prefs.SetString("MAP_START_TIME_map1", "1704067200");
    ASSERT_TRUE(prefs.Save());
    ASSERT_TRUE(files.Exists(Path("prefs.json.bak")));

    // Written past Preferences, so the copy beside it stays good.
    ASSERT_TRUE(files.WriteFileAtomic(Path("prefs.json"), "{not json"));
    prefs.Load(Path("prefs.json"));
    EXPECT_EQ(prefs.GetString("MAP_START_TIME_map1"), "1704067200");
    std::vector<std::string> kept;
    // The kept file's name has a varying end, so it is looked up by its beginning.
    for (const std::string& name : files.ListDirectory(dir.string()))
        if (name.rfind("prefs.json.unreadable-", 0) == 0) kept.push_back(name);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(files.ReadFile((dir / kept[0]).string()).value_or(""), "{not json");

    // The second recovery works only if the first one left the copy in place.
    ASSERT_TRUE(files.Remove(Path("prefs.json")));
    prefs.Load(Path("prefs.json"));
    EXPECT_EQ(prefs.GetString("MAP_START_TIME_map1"), "1704067200");
    EXPECT_TRUE(files.Exists(Path("prefs.json")));  // written back at once
    prefs.DeleteAll();
}

TEST_F(FileSystemTest, TemporaryFilesOfInterruptedWritesAreRemoved) {
    auto& files = platform::FileSystem::GetInstance();
    ASSERT_TRUE(files.WriteFileAtomic(Path("keep"), "kept"));
    ASSERT_TRUE(files.WriteFileAtomic(Path("deep/keep.tmp2"), "kept"));
    ASSERT_TRUE(files.WriteFileAtomic(Path("deep/x.tmp"), "left by a crash"));
    ASSERT_TRUE(files.WriteFileAtomic(Path("keep.tmp"), "left by a crash"));
    // The two are keep.tmp and deep/x.tmp, so subfolders are searched too; keep.tmp2 stays because
    // its name does not end in ".tmp".
    EXPECT_EQ(files.RemoveTemporaryFiles(dir.string()), 2);
    EXPECT_EQ(files.ListDirectory(dir.string()), (std::vector<std::string>{"deep", "keep"}));
    EXPECT_EQ(files.ListDirectory(Path("deep")), std::vector<std::string>{"keep.tmp2"});
}

}  // namespace
