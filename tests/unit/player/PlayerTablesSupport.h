#pragma once
// Shared by the economy tests: a small upgrade table, props, shop and warehouse caps written as
// CSV into a temporary content tree and loaded, and the real player model on a first run.
#include <string>

#include "../data/DataTestSupport.h"
#include "data/StaticDataInterface.h"
#include "map/IMapPlayerModel.h"
#include "platform/DeviceClock.h"
#include "platform/Preferences.h"
#include "player/UserModel.h"
#include "shell/Config.h"
#include "shell/MessageManager.h"

namespace playertest {

using testsupport::CsvText;

// Building "farm": levels 1, 2 and a top row 3; "gap": rows 1 and 3 (level 2 has none);
// "tower": six costs; "lonely": nothing in the table.
inline std::string UpgradeCsv() {
    return CsvText(
        {"id,level,remark,describe,requireLevel,spendPropertyTypes,spendPropertyNumbers,spendPropIds,spendPropNumbers,"
         "getPropertyTypes,getPropertyNumbers,getPropertyDescribe",
         "说明,说明,说明,说明,说明,说明,说明,说明,说明,说明,说明,说明",
         "farm,1,农田,开垦农田,1,2;11,50;30,axe,1,22;3,20;5,粮食产量+20",
         "farm,2,农田,开垦农田,1,2,120,,,23,10,木材产量+10",
         "farm,3,农田,开垦农田,2,,,,,22,60,农田已经升到满级",
         "gap,1,断层,缺一级,1,2,10,,,22,1,一",
         "gap,3,断层,缺一级,1,,,,,22,3,满级",
         "tower,1,高塔,六项消耗,1,2;10;11;12;13,1;1;1;1;1,axe,1,,,六项",
         "tower,2,高塔,六项消耗,1,,,,,,,满级"});
}

inline std::string ConfigCsv() {
    return CsvText({"id,describe,value", "说明,说明,说明", "START_GOLD,金币,100", "START_DIAMOND,钻石,2",
                    "START_HP,兵力,100", "START_ATTACK,武器,10", "START_DEFENSE,防具,5", "START_WORKMAN,工人,10",
                    "START_FOOD,粮食,0", "START_WOOD,木材,40", "START_STONE,石头,0", "START_IRON,铁矿,0",
                    "START_PEOPLE,人口,20", "START_MAP_ID,地图,map1", "START_CHILD_MAP_ID,区域,1",
                    "START_FOOD_WH,粮食容量,40", "START_STONE_WH,石头容量,300", "START_WOOD_WH,木材容量,300",
                    "START_IRON_WH,铁矿容量,200", "START_GOLD_WH,金币容量,1000"});
}

// Props p00 … p23 after axe, herb and key, for the bag's 20 slots.
inline std::string PropCsv() {
    std::vector<std::string> lines = {"id,name,describe,imageId,type", "说明,说明,说明,说明,说明",
                                      "axe,斧头,砍树用的斧头,prop_axe,1", "herb,草药,治伤的草药,prop_herb,2",
                                      "key,钥匙,开箱的钥匙,prop_key,2"};
    for (int i = 0; i < 24; ++i) {
        std::string id = (i < 10 ? "p0" : "p") + std::to_string(i);
        lines.push_back(id + ",道具" + std::to_string(i) + ",说明,prop_scroll,4");
    }
    return CsvText(lines);
}

inline std::string ShopCsv() {
    return CsvText({"id,icon,productName,describe,price,propId,count", "说明,说明,说明,说明,说明,说明,说明",
                    "shop_herb,prop_herb,草药三份,三份草药,100,herb,3", "shop_key,prop_key,钥匙,一把钥匙,30,key,1"});
}

inline std::string LevelCsv() { return CsvText({"level,exp", "说明,说明", "1,50", "2,125"}); }

// The tables loaded from a temporary tree, a save directory, a pinned clock, the message bus and
// the real player model after a first run.
class EconomyEnvironment {
public:
    EconomyEnvironment() : previousSaveRoot(Config::SAVE_DATA_ROOT) {
        dir.Write("Assets/Game/Csv/Config.csv", ConfigCsv());
        dir.Write("Assets/Game/Csv/Upgrade.csv", UpgradeCsv());
        dir.Write("Assets/Game/Csv/Prop.csv", PropCsv());
        dir.Write("Assets/Game/Csv/Shop.csv", ShopCsv());
        dir.Write("Assets/Game/Csv/Level.csv", LevelCsv());
        {
            testsupport::DevelopmentRoot root(dir.Path());
            loaded = StaticDataInterface::ConfigInfo().Load() && StaticDataInterface::UpGradeInfo().Load() &&
                     StaticDataInterface::PropInfo().Load() && StaticDataInterface::ShopInfo().Load() &&
                     StaticDataInterface::LevelInfo().Load();
        }
        Config::SAVE_DATA_ROOT = dir.Path("SaveData") + "/";
        platform::Preferences::GetInstance().Load(dir.Path("prefs.json"));
        platform::DeviceClock::GetInstance().UseManualClock(kStartMs);
        MessageManager::GetInstance().Init();
        IMapPlayerModel::SetInstance(&UserModel::GetInstance());
        UserModel::GetInstance().InitUserData();
    }
    ~EconomyEnvironment() {
        IMapPlayerModel::SetInstance(nullptr);
        MessageManager::GetInstance().Deinit();
        platform::DeviceClock::GetInstance().UseSystemClock(0);
        platform::Preferences::GetInstance().Load("");
        Config::SAVE_DATA_ROOT = previousSaveRoot;
        StaticDataInterface::Deinit();
        StaticDataInterface::UpGradeInfo() = StaticUpGrade{};
    }
    static UserModel& user() { return UserModel::GetInstance(); }

    // 2026-06-15 12:00:00 UTC.
    static constexpr int64_t kStartMs = 1781524800000;

    testsupport::TempDir dir{"economy"};
    std::string previousSaveRoot;
    bool loaded = false;
};

}  // namespace playertest
