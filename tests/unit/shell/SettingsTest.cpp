/*
 * Checks the values the game is configured with: the paired property lists, the settings read from
 * a file or the environment, and the directories derived from them. The tests are independent of
 * one another. Those that touch the disk work in their own folder under the system's temporary
 * directory and remove it at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/AppPaths.h"
#include "platform/DeploymentSettings.h"
#include "shell/Config.h"
#include "shell/GameConfig.h"

namespace {

TEST(GameConfigLists, WarehouseStockPairsWithItsIncomeRate) {
    const std::pair<PlayerPropertyType, PlayerPropertyType> expected[] = {
        {PlayerPropertyType::FOOD, PlayerPropertyType::AUTO_FOOD},
        {PlayerPropertyType::STONE, PlayerPropertyType::AUTO_STONE},
        {PlayerPropertyType::WOOD, PlayerPropertyType::AUTO_WOOD},
        {PlayerPropertyType::IRON, PlayerPropertyType::AUTO_IRON},
        {PlayerPropertyType::GOLD, PlayerPropertyType::AUTO_GOLD},
    };
    // The two lists are matched by index alone, so an entry added to or moved in one needs the
    // same change in the other.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(GameConfig::LEAVE_INCOME_PLAYER_PROPERTY_TYPE[i], expected[i].first) << i;
        EXPECT_EQ(GameConfig::LEAVE_AUTO_PLAYER_PROPERTY_TYPE[i], expected[i].second) << i;
    }
}

TEST(DeploymentSettings, FileValuesWithEnvironmentOverride) {
    auto dir = std::filesystem::temp_directory_path() / "tapmarch-settings-test";
    std::filesystem::create_directories(dir);
    auto file = dir / "settings.ini";
    // Covers a comment, blanks around key and value, which are trimmed, and a line without an
    // equals sign, which is skipped without failing the load.
    std::ofstream(file) << "# comment\nNTP_SERVER_URL = ntp.example.org\n AB_KEY=abcdefgh \nbroken line\n";
    platform::DeploymentSettings settings;
    ASSERT_TRUE(settings.LoadFile(file.string()));
    EXPECT_EQ(settings.Get("NTP_SERVER_URL"), "ntp.example.org");
    EXPECT_EQ(settings.Get("AB_KEY"), "abcdefgh");
    EXPECT_EQ(settings.Get("MISSING", "fallback"), "fallback");
    // The variable is the key with the TAPMARCH_ prefix. It wins over the file value already
    // loaded and is looked up at Get, not at LoadFile.
    setenv("TAPMARCH_NTP_SERVER_URL", "127.0.0.1:12300", 1);
    EXPECT_EQ(settings.Get("NTP_SERVER_URL"), "127.0.0.1:12300");
    unsetenv("TAPMARCH_NTP_SERVER_URL");
    EXPECT_TRUE(settings.LoadFile((dir / "absent.ini").string()));  // no file: environment only
    std::filesystem::create_directories(dir / "folder.ini");
    EXPECT_FALSE(settings.LoadFile((dir / "folder.ini").string()));  // there, but no readable file
    std::filesystem::remove_all(dir);
}

TEST(ConfigPaths, FormedOnceFromTheTwoDirectories) {
    platform::AppPaths paths{"/opt/tapmarch", "/home/p/.local/share/tapmarch"};
    platform::DeploymentSettings settings;
    settings.Set("AB_IV", "dGFwbWFyY2gtaXYtMjAyNg==");
    // Fills static members, so these values stay in place for whatever runs later in the same
    // process. Each root ends in a slash, so a file name can be appended directly.
    Config::Setup(paths, settings);
    EXPECT_EQ(Config::STREAMING_ASSET_BUNDLE_ROOT, "/opt/tapmarch/AssetBundles/");
    EXPECT_EQ(Config::PERSISTENT_ASSET_BUNDLE_ROOT, "/home/p/.local/share/tapmarch/AssetBundles/");
    EXPECT_EQ(Config::SAVE_DATA_ROOT, "/home/p/.local/share/tapmarch/SaveData/");
    EXPECT_EQ(Config::AB_IV, "dGFwbWFyY2gtaXYtMjAyNg==");
}

TEST(AppPaths, DataDirectoryFollowsXdg) {
    auto dir = std::filesystem::temp_directory_path() / "tapmarch-xdg-test";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    // With both arguments empty the data directory comes from the environment. Resolve also
    // creates it, as the directory check below requires.
    platform::AppPaths paths = platform::AppPaths::Resolve("", "");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(paths.dataDir, (dir / "tapmarch").string());
    EXPECT_TRUE(std::filesystem::is_directory(paths.dataDir));
    std::filesystem::remove_all(dir);
}

}  // namespace
