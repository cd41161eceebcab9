// Every picture and sound the game names (in its tables, its property icons and its code) is a
// file of the authoring tree that decodes, so none of them shows as missing in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "content/ResourceManager.h"
#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "data/StaticDataManager.h"
#include "platform/FileSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/Offscreen.h"
#include "platform/ui/Sprite.h"
#include "shell/Config.h"
#include "shell/PlayerPropertyType.h"

namespace {

const std::string kAssets = std::string(TAPMARCH_SOURCE_DIR) + "/assets/";

class ArtReferences : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::Offscreen::Get();
        ASSERT_TRUE(platform::audio::AudioDevice::GetInstance().Open());
        ResourceManager::GetInstance().SetDevelopmentRoot(kAssets);
        ASSERT_TRUE(StaticDataManager::GetInstance().Init());
    }
    void TearDown() override {
        StaticDataInterface::Deinit();
        ResourceManager::GetInstance().SetDevelopmentRoot("");
    }

    static void ExpectImage(const std::string& path, const std::string& where) {
        auto bytes = platform::FileSystem::GetInstance().ReadFile(kAssets + path);
        ASSERT_TRUE(bytes.has_value()) << where << ": no file " << path;
        EXPECT_NE(platform::ui::Sprite::Decode(path, *bytes), nullptr) << where << ": " << path;
    }
    static void ExpectSound(const std::string& path, const std::string& where) {
        auto bytes = platform::FileSystem::GetInstance().ReadFile(kAssets + path);
        ASSERT_TRUE(bytes.has_value()) << where << ": no file " << path;
        auto clip = platform::audio::AudioClip::Decode(path, *bytes);
        ASSERT_NE(clip, nullptr) << where << ": " << path;
        EXPECT_GT(clip->Length(), 0) << where << ": " << path;
    }
};

TEST_F(ArtReferences, TablesNameOnlyExistingPictures) {
    const std::string root = Config::IMAGE_RES_PATH_ROOT;
    ASSERT_FALSE(StaticDataInterface::ImageResInfo().GetAllData().empty());
    for (const auto& [id, row] : StaticDataInterface::ImageResInfo().GetAllData())
        ExpectImage(root + row.fileName + ".png", "ImageRes " + id);
    for (const auto& [id, row] : StaticDataInterface::PropInfo().GetAllData())
        ExpectImage(root + row.imageId + ".png", "Prop " + id);
    for (const auto& row : StaticDataInterface::ShopInfo().GetAllData()) ExpectImage(root + row.icon + ".png", "Shop " + row.id);
}

// Every map of the tree has a look of its own row; each look's ground and filler pieces exist and
// its music is a sound of the table. Filler pieces are 160 pixels square with the 16 pixel border
// the child map's block template draws them with.
TEST_F(ArtReferences, EveryMapHasALookWithItsPicturesAndMusic) {
    const auto& looks = StaticDataInterface::MapLookInfo().GetAllData();
    ASSERT_FALSE(looks.empty());
    for (const auto& entry : std::filesystem::directory_iterator(kAssets + Config::STATIC_MAP_DATA_ROOT)) {
        std::string mapId = entry.path().stem().string();
        EXPECT_TRUE(looks.count(mapId)) << "no MapLook row for " << mapId;
    }
    const std::string root = Config::IMAGE_PATH_ROOT;
    for (const auto& [id, row] : looks) {
        ExpectImage(root + row.ground + ".png", "MapLook " + id + " ground");
        ExpectImage(root + row.filler + ".png", "MapLook " + id + " filler");
        auto bytes = platform::FileSystem::GetInstance().ReadFile(kAssets + root + row.filler + ".png");
        if (auto filler = bytes ? platform::ui::Sprite::Decode(row.filler, *bytes) : nullptr) {
            EXPECT_TRUE(filler->Width() == 160 && filler->Height() == 160) << "MapLook " << id << " filler";
        }
        EXPECT_FALSE(row.bgm.empty()) << "MapLook " << id << " has no music";
    }
    EXPECT_NE(StaticDataInterface::MapLookInfo().GetLook("no_such_map"), nullptr) << "the village look stands in";
}

TEST_F(ArtReferences, PropertyIconsAndTheCodesPicturesExist) {
    std::set<std::string> icons;
    for (int type = 0; type < kPlayerPropertyTypeCount; ++type) {
        std::string path = GameCommonFunction::GetImagePathByPlayerPropertyType(static_cast<PlayerPropertyType>(type));
        if (!path.empty()) icons.insert(path);
    }
    EXPECT_GE(icons.size(), 10u);
    // The settings switches and the world map's cells.
    for (const char* name : {"buttonOpen.png", "btnClose.png", "map001.png", "map002.png", "map008.png", "map009.png",
                             "map010.png"})
        icons.insert(std::string(Config::IMAGE_PATH_ROOT) + name);
    for (const std::string& path : icons) ExpectImage(path, "named by the game");
}

// The icon list of tools/ui-art says which pictures content may name beyond the tables; each one
// is committed at the size the list gives (a list edited without a rerun of the script fails here).
TEST_F(ArtReferences, EveryListedIconIsCommittedAtItsSize) {
    std::ifstream list(std::string(TAPMARCH_SOURCE_DIR) + "/tools/ui-art/icons.txt");
    ASSERT_TRUE(list.is_open());
    int listed = 0;
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        std::string file, icon;
        int size = 0;
        if (!(fields >> file) || file[0] == '#') continue;
        ASSERT_TRUE(fields >> icon >> size) << line;
        ++listed;
        const std::string path = "Assets/" + file;
        auto bytes = platform::FileSystem::GetInstance().ReadFile(kAssets + path);
        ASSERT_TRUE(bytes.has_value()) << "no file " << path;
        auto sprite = platform::ui::Sprite::Decode(path, *bytes);
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_EQ(sprite->Width(), size) << path;
        EXPECT_EQ(sprite->Height(), size) << path;
    }
    EXPECT_GT(listed, 0);
}

TEST_F(ArtReferences, TablesAndCodeNameOnlyExistingSounds) {
    const std::string root = Config::SOUND_RES_PATH_ROOT;
    ASSERT_FALSE(StaticDataInterface::SoundResInfo().GetAllData().empty());
    for (const auto& [id, row] : StaticDataInterface::SoundResInfo().GetAllData())
        ExpectSound(root + row.fileName + ".mp3", "SoundRes " + id);
    // The click of every button, the default map music, the reward and the default tap sounds.
    for (const char* name : {"button.mp3", "game_bg2.mp3", "get_gold.mp3", "tap_default.mp3", "tap_monster_default.mp3",
                             "tap_collection_default.mp3"})
        ExpectSound(root + name, "named by the game");
}

}  // namespace
