/*
 * Loads assets by path through bundles: the index maps the CRC of a path to an entry, the entry
 * names its bundle and dependencies, open bundles are counted by reference, and the loaded asset
 * stays cached until its bundle closes. The managers are singletons shared by all tests, so the
 * fixture clears them and points them at a fresh directory each time. A test writes its bundles,
 * then the index, and only then loads, because entries are found through the loaded index. The
 * last test takes the other route, reading loose files below a development root.
 */
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "content/AssetBundleConfig.h"
#include "content/AssetBundleManager.h"
#include "content/Crc32.h"
#include "content/ResourceManager.h"
#include "content/TextAsset.h"

namespace {

using namespace content_test;

// Serves as the wrong type to ask for: a text resource requested as this must come back as null.
class OtherAsset : public platform::LoadedAsset {
public:
    platform::AssetKind Kind() const override { return platform::AssetKind::DialogTemplate; }
};

// Builds an index entry the way a consistent index holds it, with the CRC taken from the full path
// and the asset name from its last part: "Assets/UI/A.txt" gives "A.txt". For a path without a
// slash, npos + 1 wraps to 0 and the whole path is the name.
ABBase Entry(const std::string& path, const std::string& bundle, std::vector<std::string> dependencies = {}) {
    return {path, Crc32::GetCrc32(path), bundle, path.substr(path.rfind('/') + 1), std::move(dependencies)};
}

class ResourceLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, as the tests write enciphered bundles and the manager has to open them with
        // the same cipher.
        UseTestCipher();
        dir = MakeTempDir("resources");
        AssetBundleManager::GetInstance().Clear();
        // The trailing slash is needed: the bundle name follows the root directly, as the logged
        // file paths show.
        AssetBundleManager::GetInstance().SetBundleRoot(dir.string() + "/");
        ResourceManager::GetInstance().SetDevelopmentRoot("");
    }
    // The manager outlives the fixture, so its open bundles and its root are dropped here and not
    // handed on to the next test.
    void TearDown() override {
        AssetBundleManager::GetInstance().Clear();
        AssetBundleManager::GetInstance().SetBundleRoot("");
    }
    // Writes the index and loads it at once, replacing the table held before. The ASSERT leaves
    // only this helper; the calling test goes on after a failure.
    void WriteIndex(std::vector<ABBase> entries) {
        AssetBundleConfig config{"1.0.0", std::move(entries)};
        WriteFile(dir / "AssetBundleConfig.xml", config.ToXml());
        ASSERT_TRUE(AssetBundleManager::GetInstance().LoadAssetBundleConfig());
    }
    fs::path dir;
    // As a member it is built before SetUp runs, so a check for an empty log covers the loading of
    // the index as well.
    LogCapture log;
};

TEST_F(ResourceLoading, LoadsTextByPathAndServesTheCachedAsset) {
    WriteBundle(dir / "map_data", {{"map1.xml", "<Map id=\"map1\"/>"}, {"map2.xml", "<Map id=\"map2\"/>"}});
    WriteIndex({Entry("Assets/Game/MapData/map1.xml", "map_data"), Entry("Assets/Game/MapData/map2.xml", "map_data")});
    auto& resources = ResourceManager::GetInstance();
    // Reads map2 first, so the bundle is already open when map1 is asked for and the second entry
    // only adds its reference.
    EXPECT_EQ(resources.LoadResourceEditText("Assets/Game/MapData/map2.xml"), "<Map id=\"map2\"/>");

    auto text = resources.LoadResource<TextAsset>("Assets/Game/MapData/map1.xml");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Name(), "map1.xml");
    // The generic kind gives the same cached object; an incompatible kind gives none.
    EXPECT_EQ(resources.LoadResource<platform::LoadedAsset>("Assets/Game/MapData/map1.xml"), text);
    EXPECT_EQ(resources.LoadResource<OtherAsset>("Assets/Game/MapData/map1.xml"), nullptr);
    // The refused request just before must not have disturbed the cache: the same object is still
    // served.
    EXPECT_EQ(resources.LoadResource<TextAsset>("Assets/Game/MapData/map1.xml"), text);
    // Both entries took one reference on the bundle.
    EXPECT_EQ(AssetBundleManager::GetInstance().FindAssetBundleItem("map_data")->RefCount, 2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourceLoading, FailuresGiveNoneWithTheirLogTexts) {
    // Each entry fails in its own way: Gone.csv is indexed but not in its bundle, sound_ has no
    // file at all, and plain_ exists without being a bundle. Only Prop.csv can be loaded.
    WriteBundle(dir / "csv_", {{"Prop.csv", "id\n"}});
    WriteFile(dir / "plain_", "not enciphered");
    WriteIndex({Entry("Assets/Game/Csv/Prop.csv", "csv_"), Entry("Assets/Game/Csv/Gone.csv", "csv_"),
                Entry("Assets/Game/Sound/a.mp3", "sound_"), Entry("Assets/Game/Sound/b.mp3", "sound_"),
                Entry("Assets/Plain/x.txt", "plain_")});
    auto& resources = ResourceManager::GetInstance();

    EXPECT_EQ(resources.LoadResource<platform::LoadedAsset>(""), nullptr);
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(resources.LoadResourceEditText("Assets/Unknown.csv"), "");
    // A path missing from the index is reported three times on its way up: by the bundle lookup
    // with the CRC, by the resource load with the path, and by the text load as a warning.
    uint32_t crc = Crc32::GetCrc32("Assets/Unknown.csv");
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "LoadResourceAssetBundle error: can not find crc " + std::to_string(crc) + " in AssetBundleConfig"));
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "resouceItem is null:Assets/Unknown.csv"));
    EXPECT_TRUE(log.Has(platform::LogLevel::Warning, "加载文本失败:Assets/Unknown.csv"));

    // A missing bundle file is tried once; later loads of its resources read nothing.
    log.Clear();
    std::string file = dir.string() + "/sound_";
    EXPECT_EQ(resources.LoadResource<platform::LoadedAsset>("Assets/Game/Sound/a.mp3"), nullptr);
    EXPECT_EQ(log.Count(" Load AssetBundle Error:" + file), 1u);
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "resouceItem is null:Assets/Game/Sound/a.mp3"));
    EXPECT_EQ(resources.LoadResource<platform::LoadedAsset>("Assets/Game/Sound/b.mp3"), nullptr);
    // Still one after the second resource of the same bundle: the failed open is remembered.
    EXPECT_EQ(log.Count(" Load AssetBundle Error:" + file), 1u);

    // A file without the header is refused although it exists.
    log.Clear();
    EXPECT_EQ(resources.LoadResource<platform::LoadedAsset>("Assets/Plain/x.txt"), nullptr);
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, " Load AssetBundle Error:" + dir.string() + "/plain_"));

    // An asset the bundle lacks: none, nothing logged beyond the text warning.
    log.Clear();
    EXPECT_EQ(resources.LoadResource<platform::LoadedAsset>("Assets/Game/Csv/Gone.csv"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // The asset missing from this bundle did not harm it; its other content still loads.
    EXPECT_EQ(resources.LoadResourceEditText("Assets/Game/Csv/Prop.csv"), "id\n");
}

TEST_F(ResourceLoading, ReferenceCountsOpenAndCloseBundles) {
    WriteBundle(dir / "ui_", {{"A.txt", "a"}, {"B.txt", "b"}});
    WriteBundle(dir / "image_", {{"i.txt", "i"}});
    WriteIndex({Entry("Assets/UI/A.txt", "ui_", {"image_"}), Entry("Assets/UI/B.txt", "ui_", {"image_"})});
    auto& manager = AssetBundleManager::GetInstance();
    // Loading the text opens ui_ and image_ and takes the first reference on each, on behalf of
    // entry A.
    auto textBefore = ResourceManager::GetInstance().LoadResource<TextAsset>("Assets/UI/A.txt");
    ASSERT_TRUE(textBefore);
    ResouceItem* a = manager.LoadResouceAssetBundle(Crc32::GetCrc32("Assets/UI/A.txt"));
    // Entry B takes the second reference. Together with A that makes 2 on ui_, and 2 on image_,
    // since a dependency is counted once for each entry that needs it.
    ResouceItem* b = manager.LoadResouceAssetBundle(Crc32::GetCrc32("Assets/UI/B.txt"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(manager.FindAssetBundleItem("ui_")->RefCount, 2);
    EXPECT_EQ(manager.FindAssetBundleItem("image_")->RefCount, 2);
    // A second load of an open entry takes no further reference.
    manager.LoadResouceAssetBundle(Crc32::GetCrc32("Assets/UI/A.txt"));
    EXPECT_EQ(manager.FindAssetBundleItem("ui_")->RefCount, 2);

    // Gives back A's reference only. B still holds the bundle, so it stays open for A too.
    manager.ReleaseAsset(a);
    EXPECT_TRUE(a->BundleOpen());
    // The last reference goes, so the bundle and its dependency both disappear from the table, and
    // the asset cached on A goes with them.
    manager.ReleaseAsset(b);
    EXPECT_EQ(manager.FindAssetBundleItem("ui_"), nullptr);
    EXPECT_EQ(manager.FindAssetBundleItem("image_"), nullptr);
    EXPECT_FALSE(a->BundleOpen());
    EXPECT_EQ(a->CachedAsset(), nullptr);
    // A later load opens the bundle again and loads the asset from it anew.
    auto textAfter = ResourceManager::GetInstance().LoadResource<TextAsset>("Assets/UI/A.txt");
    ASSERT_TRUE(textAfter);
    EXPECT_NE(textAfter, textBefore);
    EXPECT_EQ(textAfter->Text(), "a");
    EXPECT_TRUE(a->BundleOpen());
    // Only A was loaded again, so the count starts over at 1 and not at the former 2.
    EXPECT_EQ(manager.FindAssetBundleItem("ui_")->RefCount, 1);

    // The message is the fixed text, the count and the asset name run together: "refcount < 0"
    // followed by "-2".
    a->SetRefCount(-2);
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "refcount < 0-2 ,A.txt"));
    // B's text was never loaded in this test, so the message says that the name is null even
    // though the index names B.txt.
    b->SetRefCount(-1);
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "refcount < 0-1 ,name is null"));
}

// Lookup goes by CRC, so two entries with the same one cannot both be reached; the later one is
// logged and dropped.
TEST_F(ResourceLoading, IndexKeepsTheFirstOfTwoEqualCrcsAndListsByExactBundleName) {
    ABBase first = Entry("Assets/Game/CommonEvent/a.xml", "commen_event");
    ABBase second = Entry("Assets/Game/CommonEvent/b.xml", "commen_event");
    second.Crc = first.Crc;  // the stored Crc is trusted, not recomputed
    WriteIndex({first, second, Entry("Assets/Game/CommonEvent/c.xml", "commen_event"), Entry("Assets/UI/Prefab/D.prefab", "ui_")});
    auto& manager = AssetBundleManager::GetInstance();
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "重复的Crc 资源名:b.xml ab包名：commen_event"));
    // b.xml is gone, while c.xml after it is kept; the list follows the order of the index.
    EXPECT_EQ(manager.GetAssetBundleFileNameList("commen_event"), (std::vector<std::string>{"a.xml", "c.xml"}));
    EXPECT_EQ(manager.GetAssetBundleFileFullPathList("commen_event"),
              (std::vector<std::string>{"Assets/Game/CommonEvent/a.xml", "Assets/Game/CommonEvent/c.xml"}));
    // "ui" is only the beginning of "ui_" and must not match it.
    EXPECT_TRUE(manager.GetAssetBundleFileFullPathList("ui").empty());
    EXPECT_EQ(manager.GetAssetBundleFileFullPathList("ui_").size(), 1u);
}

TEST_F(ResourceLoading, IndexRefusesBundleNamesThatLeaveTheDirectory) {
    // A real bundle outside the directory, which would open if the name were joined as given.
    WriteBundle(dir.parent_path() / "outside_", {{"x.txt", "outside"}});
    std::vector<ABBase> entries;
    // The names climb up, start at the root, enter a subdirectory with either slash, are empty or
    // hold a control character. The running number gives each entry its own path and CRC, so none
    // can be dropped as a duplicate instead.
    for (std::string bad : {"../outside_", "/etc/passwd", "sub/x", "a\\b", "..", "", "tab\tname"})
        entries.push_back(Entry("Assets/Bad/" + std::to_string(entries.size()) + ".txt", bad));
    // Its own bundle name is fine; one bad dependency is enough to drop the whole entry.
    entries.push_back(Entry("Assets/Dep/x.txt", "ok_", {"../outside_"}));
    entries.push_back(Entry("Assets/Good/g.txt", "good_"));
    WriteIndex(entries);
    auto& manager = AssetBundleManager::GetInstance();
    // Nine entries were written: seven bad names, one bad dependency and one good entry, which
    // alone remains.
    EXPECT_EQ(manager.ResourceCount(), 1u);
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "非法的ab包名，已忽略 资源名:Assets/Bad/0.txt ab包名：../outside_"));
    EXPECT_TRUE(log.HasContaining("资源名:Assets/Dep/x.txt"));
    // The rule also holds for a direct request that bypasses the index, although the file is there
    // and is a proper bundle.
    EXPECT_EQ(manager.LoadAssetBundle("../outside_"), nullptr);
}

TEST_F(ResourceLoading, MissingOrBrokenIndexLeavesAnEmptyTable) {
    // A good index is loaded first, so the failing loads below have a filled table to empty.
    WriteIndex({Entry("Assets/a.txt", "a_")});
    fs::remove(dir / "AssetBundleConfig.xml");
    auto& manager = AssetBundleManager::GetInstance();
    EXPECT_FALSE(manager.LoadAssetBundleConfig());
    EXPECT_EQ(manager.ResourceCount(), 0u);
    EXPECT_TRUE(log.HasContaining("资源索引不存在或无法读取:"));
    // Broken twice: the root element is never closed and the CRC is not a number.
    WriteFile(dir / "AssetBundleConfig.xml", "<AssetBundleConfig><ABList Path='x' Crc='oops'/>");
    EXPECT_FALSE(manager.LoadAssetBundleConfig());
    EXPECT_EQ(manager.ResourceCount(), 0u);
    EXPECT_EQ(ResourceManager::GetInstance().LoadResourceEditText("Assets/a.txt"), "");
}

// No index is written here, so whatever loads must come from the loose files.
TEST_F(ResourceLoading, LooseFilesAreReadBelowTheDevelopmentRootOnly) {
    WriteFile(dir / "tree/Assets/Game/Csv/Prop.csv", "id,name\n");
    WriteFile(dir / "secret.txt", "outside");
    auto& resources = ResourceManager::GetInstance();
    resources.SetDevelopmentRoot((dir / "tree").string());
    EXPECT_EQ(resources.LoadResourceEditText("Assets/Game/Csv/Prop.csv"), "id,name\n");
    auto text = resources.LoadResource<TextAsset>("Assets/Game/Csv/Prop.csv");
    EXPECT_EQ(resources.LoadResource<platform::LoadedAsset>("Assets/Game/Csv/Prop.csv"), text);
    EXPECT_EQ(resources.LoadResource<OtherAsset>("Assets/Game/Csv/Prop.csv"), nullptr);
    // The file really exists at each of the three places asked for: one step above the root, two
    // steps above Assets, and by its absolute path. An empty result therefore means refusal, not
    // absence.
    EXPECT_EQ(resources.LoadResourceEditText("../secret.txt"), "");
    EXPECT_EQ(resources.LoadResourceEditText("Assets/../../secret.txt"), "");
    EXPECT_EQ(resources.LoadResourceEditText((dir / "secret.txt").string()), "");
    // Setting the root again drops the cache, so rewritten files are read anew.
    WriteFile(dir / "tree/Assets/Game/Csv/Prop.csv", "id\n");
    resources.SetDevelopmentRoot((dir / "tree").string());
    EXPECT_EQ(resources.LoadResourceEditText("Assets/Game/Csv/Prop.csv"), "id\n");
    // TearDown does not touch this root, so the test resets it itself.
    resources.SetDevelopmentRoot("");
}

}  // namespace
