#pragma once
// One record per row of each static table; fields take the columns of the same name.
// List-valued fields hold ";"-separated items paired by position with their partner list.
#include <cstdint>
#include <string>

namespace StaticData {

struct Static_texts_t {
    std::string TID;
    std::string ZH;
    std::string TW;
    std::string JP;
    std::string VN;
    std::string EN;
};

struct Static_Config_t {
    std::string id;
    std::string describe;
    std::string value;
};

struct Static_ImageRes_t {
    std::string id;
    int32_t type = 0;
    std::string describe;
    std::string fileName;
};

struct Static_Prop_t {
    std::string id;
    std::string name;
    std::string describe;
    std::string imageId;
    int32_t type = 0;
};

struct Static_SoundRes_t {
    std::string id;
    std::string describe;
    std::string fileName;
    float volume = 0;
};

// The look of a map: its ground tile and filler pieces (file names under Assets/UI/Image/,
// without ".png") and its default music (a SoundRes id).
struct Static_MapLook_t {
    std::string id;
    std::string describe;
    std::string look;
    std::string ground;
    std::string filler;
    std::string bgm;
};

struct Static_Reward_t {
    std::string id;
    std::string describe;
    std::string propertyTypes;
    std::string propertyNumbers;
    std::string propIds;
    std::string propNumbers;
};

struct Static_Shop_t {
    std::string id;
    std::string icon;
    std::string productName;
    std::string describe;
    int32_t price = 0;
    std::string propId;
    int32_t count = 0;
};

struct Static_Upgrade_t {
    std::string id;
    int32_t level = 0;
    std::string remark;
    std::string describe;
    int32_t requireLevel = 0;
    std::string spendPropertyTypes;
    std::string spendPropertyNumbers;
    std::string spendPropIds;
    std::string spendPropNumbers;
    std::string getPropertyTypes;
    std::string getPropertyNumbers;
    std::string getPropertyDescribe;
};

struct Static_Buff_t {
    std::string id;
    std::string remark;
    std::string name;
    std::string describe;
    int32_t continueTime = 0;
    int32_t resetType = 0;
    std::string getPropertyTypes;
    std::string getPropertyNumbers;
};

struct Static_Level_t {
    int32_t level = 0;
    int32_t exp = 0;
};

struct Static_Worker_t {
    std::string id;
    std::string describe;
    int32_t workerNum = 0;
};

}  // namespace StaticData
