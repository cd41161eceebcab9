#pragma once
// The holder of the twelve static tables, loaded once at start-up and read-only afterwards.
#include "data/StaticBuff.h"
#include "data/StaticConfig.h"
#include "data/StaticImageRes.h"
#include "data/StaticLevel.h"
#include "data/StaticMapLook.h"
#include "data/StaticProp.h"
#include "data/StaticReward.h"
#include "data/StaticShop.h"
#include "data/StaticSoundRes.h"
#include "data/StaticTexts.h"
#include "data/StaticUpGrade.h"
#include "data/StaticWork.h"

class StaticDataInterface {
public:
    // Loads texts, config, image resources, props, sound resources, rewards, shop, upgrades,
    // buffs, levels, workers, map looks in that order. A table that fails (logged) stops the
    // loading there and makes Init false.
    static bool Init();
    // Empties the tables in the same order, except the upgrade table, which stays.
    static void Deinit();

    static StaticTexts& TextInfo();
    static StaticConfig& ConfigInfo();
    static StaticImageRes& ImageResInfo();
    static StaticProp& PropInfo();
    static StaticSoundRes& SoundResInfo();
    static StaticReward& RewardInfo();
    static StaticShop& ShopInfo();
    static StaticUpGrade& UpGradeInfo();
    static StaticBuff& BuffInfo();
    static StaticLevel& LevelInfo();
    static StaticWork& workerInfo();
    static StaticMapLook& MapLookInfo();
};
