/*
 * Checks the file helpers against real folders: listing, deleting, creating and reading files, and
 * the rules for file names. Each disk test makes its own folder with MakeTempDir, so the tests
 * share no files. Failures show up as empty or false results, in one case with log lines as well.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentTestSupport.h"
#include "content/EngineFileHelper.h"
#include "content/FileTool.h"

namespace {

using namespace content_test;

TEST(EngineFileHelper, ListsFilesOfAllLevelsByExtension) {
    fs::path dir = MakeTempDir("list");
    WriteFile(dir / "a.txt", "a");
    WriteFile(dir / "sub/b.xml", "b");
    WriteFile(dir / "sub/deeper/c.xml", "c");
    auto all = EngineFileHelper::GetPathFileList(dir.string());
    // Sorted so that the test does not depend on the order in which the folders are walked. The
    // list holds bare names: sub/b.xml appears as b.xml, without its folder.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"a.txt", "b.xml", "c.xml"}));
    auto xml = EngineFileHelper::GetPathFileList(dir.string(), ".xml");
    std::sort(xml.begin(), xml.end());
    EXPECT_EQ(xml, (std::vector<std::string>{"b.xml", "c.xml"}));
    EXPECT_TRUE(EngineFileHelper::GetPathFileList((dir / "missing").string()).empty());
}

TEST(EngineFileHelper, DeleteAllFileKeepsExcludedExtensionsAndTheRoot) {
    fs::path dir = MakeTempDir("delete");
    WriteFile(dir / "x.bak", "keep");
    WriteFile(dir / "x.xml", "go");
    WriteFile(dir / "sub/y.xml", "go");
    WriteFile(dir / "sub/deeper/z.xml", "go");
    WriteFile(dir / "kept/k.bak", "keep");
    // A subfolder goes once nothing is left in it: sub held only .xml files and disappears with
    // its deeper folder, while kept stays because of k.bak.
    EngineFileHelper::DeleteAllFile(dir.string(), {".bak"});
    EXPECT_TRUE(fs::exists(dir / "x.bak"));
    EXPECT_FALSE(fs::exists(dir / "x.xml"));
    EXPECT_FALSE(fs::exists(dir / "sub"));
    EXPECT_TRUE(fs::exists(dir / "kept/k.bak"));
    // Without exclusions the .bak files go as well, but the folder passed in remains.
    EngineFileHelper::DeleteAllFile(dir.string());
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    EngineFileHelper::DeleteAllFile((dir / "missing").string());  // nothing happens
}

TEST(EngineFileHelper, FileExistAndCreateFile) {
    fs::path dir = MakeTempDir("create");
    std::string file = (dir / "f.bin").string();
    EXPECT_FALSE(EngineFileHelper::FileExist(file));
    // The length is given because a plain literal would end at the zero byte. The second call
    // replaces the content and does not append.
    ASSERT_TRUE(FileTool::CreateFile(file, std::string("a\0b", 3)));
    ASSERT_TRUE(FileTool::CreateFile(file, "new"));
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_TRUE(EngineFileHelper::FileExist(file));
    // A folder does not count as an existing file.
    EXPECT_FALSE(EngineFileHelper::FileExist(dir.string()));
    // f.bin is a regular file, so nothing can be created beneath it.
    EXPECT_FALSE(FileTool::CreateFile((dir / "f.bin" / "below-a-file").string(), "x"));
}

TEST(EngineFileHelper, PackagedTextReadsOrLogsTwoErrors) {
    fs::path dir = MakeTempDir("streaming");
    WriteFile(dir / "Version.xml", "版本");
    EXPECT_EQ(EngineFileHelper::GetTextForStreamingAssets((dir / "Version.xml").string()), "版本");
    // Capturing starts after the successful read, so the two lines counted below belong to the
    // missing file alone.
    LogCapture log;
    EXPECT_EQ(EngineFileHelper::GetTextForStreamingAssets((dir / "none.xml").string()), "");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "error while reading files : file://" + (dir / "none.xml").string());
    EXPECT_EQ(log.Lines()[1].level, platform::LogLevel::Error);
}

TEST(FileTool, PlainFileNames) {
    // Only the exact names "." and ".." are refused, so "..a" passes. Both kinds of slash and
    // control characters such as a newline or 0x7f are not allowed.
    for (const char* good : {"ui_", "map_data", "a.b", "中文", "..a"}) EXPECT_TRUE(FileTool::IsPlainFileName(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "/abs", "a\\b", "line\nbreak", "\x7f"}) EXPECT_FALSE(FileTool::IsPlainFileName(bad)) << bad;
    // Bundles share their directory with the index, the version file and the temporary files.
    for (const char* good : {"ui_", "Version.xml.bak", "a.tmp2"}) EXPECT_TRUE(FileTool::IsBundleFileName(good)) << good;
    // The reserved names count only as whole names and .tmp only as the ending, which is why
    // Version.xml.bak and a.tmp2 pass above.
    for (const char* bad : {"Version.xml", "AssetBundleConfig.xml", "ui_.tmp", "../x"}) EXPECT_FALSE(FileTool::IsBundleFileName(bad)) << bad;
}

}  // namespace
