#include "play/element/ProduceLook.h"

#include <cstdint>
#include <cstdio>

#include "data/StaticDataInterface.h"
#include "map/ElementData.h"
#include "map/ElementRuntimeDataBase.h"

ProduceState ProduceLook::StateOf(const ElementRuntimeDataBase& runtime) {
    if (runtime.mCoolDown() != 0) return ProduceState::PRODUCING;
    return runtime.mCoolDownEndClicked() ? ProduceState::IDLE : ProduceState::PRODUCED;
}

ProduceLook ProduceLook::For(ProduceState state, const ElementDataProduce& data) {
    ProduceLook look;
    switch (state) {
        case ProduceState::PRODUCING:
            look.bg = data.producingBgResId.value_or("");
            look.icon = data.producingIconResId.value_or("");
            look.producing = true;
            break;
        case ProduceState::PRODUCED:
            look.bg = data.producedBgResId.value_or("");
            look.icon = data.producedIconResId.value_or("");
            break;
        case ProduceState::IDLE: {
            StaticImageRes& images = StaticDataInterface::ImageResInfo();
            if (data.bgResId && !data.bgResId->empty()) look.bg = images.GetFileName(*data.bgResId);
            if (data.iconResId && !data.iconResId->empty()) look.icon = images.GetFileName(*data.iconResId);
            break;
        }
    }
    return look;
}

std::string ProduceLook::GetCoolDownTimeString(float coolDown) {
    if (coolDown == 0) return "";
    int64_t s = coolDown > 0 ? static_cast<int64_t>(coolDown) : 0;
    char text[64];
    if (s < 60) {
        std::snprintf(text, sizeof text, "%02lld秒", static_cast<long long>(s));
    } else if (s < 3600) {
        std::snprintf(text, sizeof text, "%02lld分%02lld秒", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
    } else {
        std::snprintf(text, sizeof text, "%02lld时%02lld分%02lld秒", static_cast<long long>(s / 3600),
                      static_cast<long long>(s % 3600 / 60), static_cast<long long>(s % 60));
    }
    return text;
}

std::string ProduceLook::Text(ProduceState state, float coolDown) {
    switch (state) {
        case ProduceState::PRODUCING: return GetCoolDownTimeString(coolDown);
        case ProduceState::PRODUCED: return "点击收取";
        case ProduceState::IDLE: break;
    }
    return "";
}

const char* ProduceLook::StateName(ProduceState state) {
    switch (state) {
        case ProduceState::PRODUCING: return "producing";
        case ProduceState::PRODUCED: return "produced";
        case ProduceState::IDLE: break;
    }
    return "idle";
}
