#pragma once
// Text shown from data, with translation and live values, the display names and icons of the
// player properties, and the icons of props.
#include <string>

#include "data/ITextValueSource.h"
#include "shell/PlayerPropertyType.h"

namespace StaticData {
struct Static_Prop_t;
}

class GameCommonFunction {
public:
    // tid translated, "\n" as written in the data turned into line breaks, and the tags
    // <parameter:k>, <globalParameter:k>, <playerPropertyType:t>, <buildingLevel:id> replaced by
    // their values; the empty string when the translation is empty.
    static std::string GetText(const std::string& tid);

    // A placeholder value as a 32-bit float in the general short form with 7 significant digits
    // (5, 2.5, 0.1, 1.234568E+07, -3).
    static std::string FormatFloat(float value);
    // A shown amount: rounded to at most two decimals, without trailing zeros ("15.83", "20").
    static std::string FormatAmount(float value);

    // The property's display name ("金币"); empty for a type that has none.
    static std::string GetImagePlayerPropertyName(PlayerPropertyType type);
    // IMAGE_PATH_ROOT + the property's icon file; empty (no prefix) for a type that has none.
    static std::string GetImagePathByPlayerPropertyType(PlayerPropertyType type);
    // IMAGE_RES_PATH_ROOT + fileName + ".png": the game's pictures (props, shop goods, element
    // images) by their file name.
    static std::string GetImagePathByFile(const std::string& fileName);
    // The prop's picture (its imageId) by GetImagePathByFile.
    static std::string GetImagePathByProp(const StaticData::Static_Prop_t& prop);

    // The live-value sources; a tag whose source is not registered reads 0.
    static void SetTextParameterSource(ITextParameterSource* source);
    static void SetTextPlayerSource(ITextPlayerSource* source);
};
