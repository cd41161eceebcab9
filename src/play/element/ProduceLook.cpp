/*
 * Turns a producer's saved runtime into a state, the state into picture names, and the state with
 * its remaining time into display text. StateOf makes the decision from the runtime; For, Text and
 * StateName work from the state they are given. File names missing from the data come out as empty
 * strings.
 */
#include "play/element/ProduceLook.h"

#include <algorithm>
#include <cstdint>

#include "data/StaticDataInterface.h"
#include "map/ElementData.h"
#include "map/ElementRuntimeDataBase.h"
#include "shell/Utils.h"

ProduceState ProduceLook::StateOf(const ElementRuntimeDataBase& runtime) {
    // A cooldown that is not 0 outranks the click flag, so the flag counts once the cooldown has
    // reached exactly 0.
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
            // A missing or empty id skips the table lookup and leaves the name empty.
            if (data.bgResId && !data.bgResId->empty()) look.bg = images.GetFileName(*data.bgResId);
            if (data.iconResId && !data.iconResId->empty()) look.icon = images.GetFileName(*data.iconResId);
            break;
        }
    }
    return look;
}

std::string ProduceLook::Text(ProduceState state, float coolDown) {
    switch (state) {
        // The producer's clock truncates: its last second reads "00秒".
        case ProduceState::PRODUCING:
            // Exactly 0 gives no text, while 0.4 goes on and is cut to 0 whole seconds.
            if (coolDown == 0) return "";
            // Within what the conversion holds; a value that is no number reads as nothing left.
            return Utils::FormatWholeSeconds(coolDown > 0 ? static_cast<int64_t>(std::min(coolDown, 1e15f)) : 0);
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
