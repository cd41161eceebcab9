/*
 * Checks the update path from the bottom up: comparing versions, looking up patches, digesting
 * files, fetching a patch list into a directory and finally the whole check that starts from a
 * packaged Version.xml. Temporary directories play the package, so patches are fetched by local
 * path and no server is needed. Fetches finish over frames: a test starts one, runs frames until
 * the callback has counted itself, and then judges the result, the files on disk and the log
 * together.
 */
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "content/HotFixChecker.h"
#include "content/MD5Manager.h"

namespace {

using namespace content_test;

TEST(HotFixChecker, CheckVersionOrdersDottedVersions) {
    struct Case {
        const char* local;
        const char* remote;
        UpdateType expected;
    } cases[] = {
        {"1.0.0", "1.0.0", UpdateType::NONE},       {"1.0.0", "1.0.1", UpdateType::AB_UPDATE},
        {"1.0.0", "2.0.0", UpdateType::APP_UPDATE}, {"1.2", "1.1.9", UpdateType::NONE},
        {"1.0", "1.0.0", UpdateType::AB_UPDATE},    {"2.0.0", "1.9.9", UpdateType::NONE},
        {"0.0", "1.0.0", UpdateType::APP_UPDATE},   {"1.0.0", "0.0", UpdateType::NONE},
        {"1.9.0", "1.10.0", UpdateType::AB_UPDATE}, {"1.0.0", "1.0", UpdateType::NONE},
    };
    // The streamed pair tells which row failed, since all rows share this one line.
    for (const Case& c : cases) EXPECT_EQ(HotFixChecker::CheckVersion(c.local, c.remote), c.expected) << c.local << " " << c.remote;
}

// Two patches are named "a" with digests "1" and "3"; the earlier one wins, and a name not in the
// list gives null.
TEST(HotFixChecker, FindPatchTakesTheFirstOfAName) {
    std::vector<Patch> patches{{"a", "1", 1}, {"b", "2", 2}, {"a", "3", 3}};
    EXPECT_EQ(HotFixChecker::FindPatch("a", patches)->MD5, "1");
    EXPECT_EQ(HotFixChecker::FindPatch("c", patches), nullptr);
}

// The expected value is the well-known MD5 of "abc". A file that cannot be read gives no value
// instead of a digest of nothing, and the failure is logged.
TEST(MD5Manager, DigestsFilesInLowerCase) {
    fs::path dir = MakeTempDir("md5");
    WriteFile(dir / "f", "abc");
    LogCapture log;
    EXPECT_EQ(MD5Manager::GetInstance().BuildFileMd5((dir / "f").string()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_FALSE(MD5Manager::GetInstance().BuildFileMd5((dir / "missing").string()));
    EXPECT_TRUE(log.HasContaining("BuildFileMd5"));
}

// Copies out of a package directory over frames: a good file, one whose recorded digest is
// upper case (never equal to the computed one) and one that is missing.
TEST(HotFixChecker, DownloadAndSaveFilesRetriesOnlyFailedFilesThreeTimes) {
    fs::path dir = MakeTempDir("fetch");
    WriteFile(dir / "pkg/good_", "good");
    WriteFile(dir / "pkg/upper_", "abc");
    fs::create_directories(dir / "save");
    std::string pkg = dir.string() + "/pkg/";
    // Each patch holds the address, the expected digest and the size in bytes. The sizes of the
    // two existing files are right, so upper_ can fail by its digest alone. The saved file takes
    // the last part of the address: pkg/good_ becomes save/good_.
    std::vector<Patch> list{{pkg + "good_", MD5Manager::GetInstance().BuildFileMd5(pkg + "good_").value(), 4},
                            {pkg + "upper_", "900150983CD24FB0D6963F7D28E17F72", 3},
                            {pkg + "missing_", "00000000000000000000000000000000", 1}};
    LogCapture log;
    HotFixChecker checker;
    int calls = 0;
    bool result = true;
    // The last argument counts the extra rounds after the first, so a file that keeps failing is
    // fetched 1 + 3 = 4 times.
    checker.DownloadAndSaveFiles((dir / "save").string(), list, [&](bool ok) { ++calls, result = ok; }, 3);
    RunFrames([&] { return calls > 0; }, 2000);
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(result);
    std::vector<std::string> fetched = checker.FetchedAddresses();
    // Succeeded in the first round and is left out of the later ones.
    EXPECT_EQ(std::count(fetched.begin(), fetched.end(), pkg + "good_"), 1);
    EXPECT_EQ(std::count(fetched.begin(), fetched.end(), pkg + "upper_"), 4);
    EXPECT_EQ(std::count(fetched.begin(), fetched.end(), pkg + "missing_"), 4);
    EXPECT_EQ(ReadFile(dir / "save/good_"), "good");
    // One digest failure for each of the four fetches: the copy itself works every time and only
    // the comparison refuses it.
    EXPECT_EQ(log.Count(pkg + "upper_ MD5校验失败"), 4u);
    EXPECT_TRUE(log.Has(platform::LogLevel::Log, "md5:900150983cd24fb0d6963f7d28e17f72__md5:900150983CD24FB0D6963F7D28E17F72"));
    // Logged once per extra round, not once per failed file, hence 3 and not 6.
    EXPECT_EQ(log.Count("重试下载"), 3u);
    // Two files are still failing at the end: upper_ and missing_.
    EXPECT_TRUE(log.Has(platform::LogLevel::Warning, "下载失败:2"));
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "download file failed count:2"));
    EXPECT_TRUE(log.HasContaining("Download Error"));
}

// The installation's own files are refused before they are copied when their size is not the
// declared one, and a wrong digest of a packaged file blames the package, not the network; a
// folder where a bundle belongs is moved aside.
TEST(HotFixChecker, ADamagedPackageIsToldApartFromTheNetworkAndNotCopied) {
    fs::path dir = MakeTempDir("damaged");
    WriteFile(dir / "pkg/big_", std::string(4096, 'x'));
    WriteFile(dir / "pkg/good_", "good");
    fs::create_directories(dir / "save/good_");  // a folder in the bundle's place
    std::string pkg = dir.string() + "/pkg/";
    // The digest is the true one of the 4096 bytes, so only the declared size can cause the
    // refusal.
    std::string bigMd5 = MD5Manager::GetInstance().BuildFileMd5(pkg + "big_").value();
    std::vector<Patch> list{{pkg + "big_", bigMd5, 16},  // declared 16 bytes, 4 KiB on disk
                            {pkg + "good_", MD5Manager::GetInstance().BuildFileMd5(pkg + "good_").value(), 4}};
    LogCapture log;
    HotFixChecker checker;
    int calls = 0;
    bool result = true;
    // With zero extra rounds a single failure is final.
    checker.DownloadAndSaveFiles((dir / "save").string(), list, [&](bool ok) { ++calls, result = ok; }, 0);
    RunFrames([&] { return calls > 0; }, 2000);
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_FALSE(fs::exists(dir / "save/big_")) << "refused before the copy";
    EXPECT_TRUE(log.HasContaining("安装包中的资源大小不符，未复制:" + pkg + "big_"));
    // The failure of big_ does not keep the other file from being saved, even though the overall
    // result is false.
    EXPECT_EQ(ReadFile(dir / "save/good_"), "good");
    // Only the start of the new name is fixed, so the directory is searched for it.
    EXPECT_TRUE(std::any_of(fs::directory_iterator(dir / "save"), fs::directory_iterator(),
                            [](const fs::directory_entry& e) { return e.path().filename().string().starts_with("good_.unreadable-"); }));
}

// No frames are run here: the callback must fire inside StartCheckHotFix itself. The returned true
// only says that the check was started; the outcome comes through the callback.
TEST(HotFixChecker, MissingPackagedVersionEndsAtOnceWithFalse) {
    fs::path dir = MakeTempDir("nopkg");
    LogCapture log;
    HotFixChecker checker({false, dir.string() + "/pkg/", dir.string() + "/data/"});
    int calls = 0;
    bool result = true;
    EXPECT_TRUE(checker.StartCheckHotFix([&](bool ok) { ++calls, result = ok; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_FALSE(checker.FailureReason().empty());
    // With no version stored in the data directory, the local version counts as 0.0.
    EXPECT_TRUE(log.Has(platform::LogLevel::Log, "本地版本：0.0"));
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "Streaming Version Info error"));
    EXPECT_TRUE(log.HasContaining("error while reading files : file://"));
    // The same checker refuses a second start, and the callback passed with it is never called, so
    // the counter stays at one.
    EXPECT_FALSE(checker.StartCheckHotFix([&](bool) { ++calls; }));
    EXPECT_EQ(calls, 1);
}

TEST(HotFixChecker, PatchNamesThatLeaveTheDirectoryFailTheCheck) {
    fs::path dir = MakeTempDir("badpatch");
    WriteFile(dir / "pkg/ok_", "ok");
    // From both pkg/ and data/ the name "../outside" leads to this file, so a fetch that followed
    // it would find a real source of the declared size, one byte.
    WriteFile(dir / "outside", "x");
    std::string md5 = MD5Manager::GetInstance().BuildFileMd5((dir / "pkg/ok_").string()).value();
    // The first patch is valid and the other two carry forbidden names. One bad name is enough to
    // make the check end in false, although the valid patch stays in the work list.
    VersionInfo version{true, "", "1.0.0", "http://127.0.0.1:9", {{"ok_", md5, 2}, {"../outside", md5, 1}, {"Version.xml", md5, 1}}};
    WriteFile(dir / "pkg/Version.xml", version.ToXml());
    WriteFile(dir / "pkg/AssetBundleConfig.xml", AssetBundleConfig{"1.0.0", {}}.ToXml());
    LogCapture log;
    HotFixChecker checker({false, dir.string() + "/pkg/", dir.string() + "/data/"});
    int calls = 0;
    bool result = true;
    checker.StartCheckHotFix([&](bool ok) { ++calls, result = ok; });
    RunFrames([&] { return calls > 0; }, 2000);
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "非法的资源文件名，已跳过:../outside"));
    // A bundle named like the version file would replace it while the fetch runs.
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "非法的资源文件名，已跳过:Version.xml"));
    // Of the three patches only ok_ is left to fetch.
    EXPECT_EQ(checker.WorkList().size(), 1u);
    // A failed check must not leave a version file behind in the data directory.
    EXPECT_FALSE(fs::exists(dir / "data/Version.xml"));
    EXPECT_EQ(ReadFile(dir / "outside"), "x");
}

}  // namespace
