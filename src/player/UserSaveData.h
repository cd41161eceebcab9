/*
 * Carries the player's stored values between memory and the save file: a plain record without
 * behaviour, plus one function template that pairs each member with its element name. A visitor
 * handed to XmlFields receives the members one after another, so a single list can serve both a
 * visitor that writes them and one that fills them. A member missing from that list would keep its
 * default and never reach the visitor.
 */
#pragma once
// The stored form of the player (the file "user_data" under the save directory). Field order is
// the file's order, which differs from the model's: gold and diamond come first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "map/OrderedDictionary.h"

struct UserSaveData {
    static constexpr std::string_view kXmlName = "UserSaveData";

    // Defaults are what a file without the element reads as.
    int32_t gold = 100;
    // UserModel's own initialiser is 2, so a file lacking this element yields 10, not the model's
    // value.
    int32_t diamond = 10;
    int32_t hp = 100;
    int32_t curHp = 100;
    // Here too the defaults differ from UserModel, where attack and curAttack begin at 4.
    int32_t attack = 10;
    int32_t curAttack = 10;
    int32_t defense = 1;
    int32_t curDefense = 1;
    int32_t workman = 10;
    int32_t curWorkman = 10;
    int32_t food = 0;
    int32_t wood = 0;
    int32_t stone = 0;
    int32_t iron = 0;
    int32_t people = 200;
    int32_t curPeople = 100;
    int32_t prestige = 0;
    int32_t buildAddRate = 0;
    int32_t studyAddRate = 0;
    int32_t moldAddRate = 0;
    int32_t trainAddRate = 0;
    int32_t autoGold = 0;
    int32_t autoFood = 0;
    int32_t autoWood = 0;
    int32_t autoStone = 0;
    int32_t autoIron = 0;
    int32_t autoPeople = 0;
    int32_t attackAddRate = 0;
    int32_t defenseAddRate = 0;
    int32_t prestigeAddRate = 0;
    int32_t battleGoldAddRate = 0;
    int32_t critRate = 0;
    int32_t missRate = 0;
    int32_t boxGoldAddRate = 0;
    int32_t autoHp = 0;
    int32_t autoEquip = 0;
    int32_t autoWokeman = 0;
    int64_t lastGetWardHouseTime = 0;
    std::string curMapId = "map1";
    std::string curChildMapId = "1";
    OrderedDictionary<std::string, int32_t> props;
    OrderedDictionary<std::string, int32_t> buildings;
    OrderedDictionary<std::string, std::vector<std::string>> exploreMapIDs;
    OrderedDictionary<std::string, int64_t> buffs;
};

// The strings are the element names in existing saves: after renaming one, an old file reads as if
// that element were absent and the default applies. A new member needs both a declaration above
// and a call here. The record is taken by non-const reference so that a loading visitor can assign
// to it.
template <typename V>
void XmlFields(V& v, UserSaveData& r) {
    v.Value("gold", r.gold);
    v.Value("diamond", r.diamond);
    v.Value("hp", r.hp);
    v.Value("curHp", r.curHp);
    v.Value("attack", r.attack);
    v.Value("curAttack", r.curAttack);
    v.Value("defense", r.defense);
    v.Value("curDefense", r.curDefense);
    v.Value("workman", r.workman);
    v.Value("curWorkman", r.curWorkman);
    v.Value("food", r.food);
    v.Value("wood", r.wood);
    v.Value("stone", r.stone);
    v.Value("iron", r.iron);
    v.Value("people", r.people);
    v.Value("curPeople", r.curPeople);
    v.Value("prestige", r.prestige);
    v.Value("buildAddRate", r.buildAddRate);
    v.Value("studyAddRate", r.studyAddRate);
    v.Value("moldAddRate", r.moldAddRate);
    v.Value("trainAddRate", r.trainAddRate);
    v.Value("autoGold", r.autoGold);
    v.Value("autoFood", r.autoFood);
    v.Value("autoWood", r.autoWood);
    v.Value("autoStone", r.autoStone);
    v.Value("autoIron", r.autoIron);
    v.Value("autoPeople", r.autoPeople);
    v.Value("attackAddRate", r.attackAddRate);
    v.Value("defenseAddRate", r.defenseAddRate);
    v.Value("prestigeAddRate", r.prestigeAddRate);
    v.Value("battleGoldAddRate", r.battleGoldAddRate);
    v.Value("critRate", r.critRate);
    v.Value("missRate", r.missRate);
    v.Value("boxGoldAddRate", r.boxGoldAddRate);
    v.Value("autoHp", r.autoHp);
    v.Value("autoEquip", r.autoEquip);
    v.Value("autoWokeman", r.autoWokeman);
    v.Value("lastGetWardHouseTime", r.lastGetWardHouseTime);
    v.Value("curMapId", r.curMapId);
    v.Value("curChildMapId", r.curChildMapId);
    // Keyed containers go through Dictionary instead of Value; a visitor must provide both, and
    // its Dictionary must accept int32_t, int64_t and string-list values.
    v.Dictionary("props", r.props);
    v.Dictionary("buildings", r.buildings);
    v.Dictionary("exploreMapIDs", r.exploreMapIDs);
    v.Dictionary("buffs", r.buffs);
}
