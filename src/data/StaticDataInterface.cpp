/*
 * Keeps one instance of each static table in a single shared object and hands out references to
 * them. Init fills the tables and Deinit clears them, while the objects themselves live on, so a
 * reference from an accessor stays valid across both. Pointers to records inside a cleared table
 * do not.
 */
#include "data/StaticDataInterface.h"

namespace {

// All tables in one object, created on first use.
struct Tables {
    StaticTexts texts;
    StaticConfig config;
    StaticImageRes imageRes;
    StaticProp prop;
    StaticSoundRes soundRes;
    StaticReward reward;
    StaticShop shop;
    StaticUpGrade upgrade;
    StaticBuff buff;
    StaticLevel level;
    StaticWork work;
    StaticMapLook mapLook;
};

// The local static is built on the first call, so the tables are ready even for code that runs
// during the start-up of other globals.
Tables& GetTables() {
    static Tables tables;
    return tables;
}

}  // namespace

bool StaticDataInterface::Init() {
    Tables& t = GetTables();
    // && stops at the first failing Load: if props fail, texts, config and image resources stay
    // loaded and sound resources and later tables are not tried.
    return t.texts.Load() && t.config.Load() && t.imageRes.Load() && t.prop.Load() && t.soundRes.Load() &&
           t.reward.Load() && t.shop.Load() && t.upgrade.Load() && t.buff.Load() && t.level.Load() && t.work.Load() &&
           t.mapLook.Load();
}

void StaticDataInterface::Deinit() {
    Tables& t = GetTables();
    t.texts.Clear();
    t.config.Clear();
    t.imageRes.Clear();
    t.prop.Clear();
    t.soundRes.Clear();
    t.reward.Clear();
    t.shop.Clear();
    t.buff.Clear();
    t.level.Clear();
    t.work.Clear();
    t.mapLook.Clear();
}

// The accessors do not load anything: before Init they return tables that hold no rows yet.
StaticTexts& StaticDataInterface::TextInfo() { return GetTables().texts; }
StaticConfig& StaticDataInterface::ConfigInfo() { return GetTables().config; }
StaticImageRes& StaticDataInterface::ImageResInfo() { return GetTables().imageRes; }
StaticProp& StaticDataInterface::PropInfo() { return GetTables().prop; }
StaticSoundRes& StaticDataInterface::SoundResInfo() { return GetTables().soundRes; }
StaticReward& StaticDataInterface::RewardInfo() { return GetTables().reward; }
StaticShop& StaticDataInterface::ShopInfo() { return GetTables().shop; }
StaticUpGrade& StaticDataInterface::UpGradeInfo() { return GetTables().upgrade; }
StaticBuff& StaticDataInterface::BuffInfo() { return GetTables().buff; }
StaticLevel& StaticDataInterface::LevelInfo() { return GetTables().level; }
StaticWork& StaticDataInterface::workerInfo() { return GetTables().work; }
StaticMapLook& StaticDataInterface::MapLookInfo() { return GetTables().mapLook; }
