/*
 * Builds the texts, amounts and icon paths shown to the player. GetText fetches a translation and
 * swaps its tags for live numbers: the tag's opening selects a TagKind, TagValue asks the matching
 * registered source, and FormatFloat writes the result. The two sources are file-wide pointers set
 * from outside, so they should be registered before texts with tags are requested. Names and icons
 * of properties both come from the one switch in DisplayOf.
 */
#include "data/GameCommonFunction.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "data/StaticDataInterface.h"
#include "shell/Config.h"
#include "shell/Utils.h"
#include "platform/NumberText.h"

namespace {

// Neither source is owned here: whoever registers one must keep it alive, or register null, for as
// long as GetText may be called.
ITextParameterSource* gParameterSource = nullptr;
ITextPlayerSource* gPlayerSource = nullptr;

enum class TagKind { Parameter, GlobalParameter, PlayerProperty, BuildingLevel };

struct TagPattern {
    std::string_view opening;
    TagKind kind;
};

// Searched in this order: every map-parameter tag is resolved before any global one, and so on.
constexpr std::array<TagPattern, 4> kTagPatterns = {{
    {"<parameter:", TagKind::Parameter},
    {"<globalParameter:", TagKind::GlobalParameter},
    {"<playerPropertyType:", TagKind::PlayerProperty},
    {"<buildingLevel:", TagKind::BuildingLevel},
}};

// The views point at string literals in DisplayOf, so a copy of this struct stays valid for the
// whole run.
struct PropertyDisplay {
    std::string_view name;
    std::string_view icon;
};

constexpr PropertyDisplay kNoDisplay{};

// A new property type needs a case here to be shown; without one it gets an empty name and icon. A
// type and its CUR_ form share one entry.
PropertyDisplay DisplayOf(PlayerPropertyType type) {
    switch (type) {
        case PlayerPropertyType::DIAMOND: return {"钻石", "icon_diamond.png"};
        case PlayerPropertyType::GOLD: return {"金币", "icon.png"};
        case PlayerPropertyType::HP:
        case PlayerPropertyType::CUR_HP: return {"兵力", "img_hp.png"};
        case PlayerPropertyType::ATTACK:
        case PlayerPropertyType::CUR_ATTACK: return {"武器", "img_attack.png"};
        case PlayerPropertyType::DEFENSE:
        case PlayerPropertyType::CUR_DEFENSE: return {"防具", "img_defense.png"};
        case PlayerPropertyType::WORKMAN:
        case PlayerPropertyType::CUR_WORKMAN: return {"工人", "img_work.png"};
        case PlayerPropertyType::FOOD: return {"粮食", "img_food.png"};
        case PlayerPropertyType::WOOD: return {"木材", "img_wood.png"};
        case PlayerPropertyType::STONE: return {"石头", "img_stone.png"};
        case PlayerPropertyType::IRON: return {"铁矿", "img_iron.png"};
        case PlayerPropertyType::PEOPLE:
        case PlayerPropertyType::CUR_PEOPLE: return {"人口", "icon_reply.png"};
        case PlayerPropertyType::PRESTIGE: return {"经验", "img_exp.png"};
        default: return kNoDisplay;
    }
}

// Parameter tags and player properties take a number as argument, while a building level takes the
// id as text. The numbers come back as float, so very large integers lose their last digits.
float TagValue(TagKind kind, const std::string& argument) {
    switch (kind) {
        case TagKind::Parameter:
        case TagKind::GlobalParameter:
            if (!gParameterSource) return 0;
            return gParameterSource->GetGlobalParemeterValue(Utils::IntParseByString(argument),
                                                             kind == TagKind::GlobalParameter);
        case TagKind::PlayerProperty:
            if (!gPlayerSource) return 0;
            return static_cast<float>(
                gPlayerSource->GetPropertyNumber(static_cast<PlayerPropertyType>(Utils::IntParseByString(argument))));
        case TagKind::BuildingLevel:
            if (!gPlayerSource) return 0;
            return static_cast<float>(gPlayerSource->GetBuildingLevel(argument));
    }
    return 0;
}

// The search goes on behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty, or the search would match at every position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string GameCommonFunction::GetText(const std::string& tid) {
    std::string text = StaticDataInterface::TextInfo().GetText(tid);
    if (text.empty()) return {};
    // The data holds a backslash followed by the letter n; this makes it a real line break.
    ReplaceAll(text, "\\n", "\n");

    for (size_t pass = 0;;) {
        size_t begin = std::string::npos;
        TagKind kind = TagKind::Parameter;
        for (const TagPattern& pattern : kTagPatterns) {
            begin = text.find(pattern.opening);
            if (begin != std::string::npos) {
                kind = pattern.kind;
                break;
            }
        }
        if (begin == std::string::npos) return text;
        size_t close = text.find('>', begin);
        // A tag that is never closed ends the work, and any tags still left are returned as
        // written.
        if (close == std::string::npos) return text;

        std::string body = text.substr(begin + 1, close - begin - 1);
        std::vector<std::string> parts;
        Utils::ParseStrings(body, parts, ':');
        std::string argument = parts.size() > 1 ? parts[1] : std::string();
        // Replaces every identical tag at once, so they all show the same value and the source is
        // asked only once for them.
        ReplaceAll(text, "<" + body + ">", FormatFloat(TagValue(kind, argument)));

        ++pass;
        // Bounds the loop by the length of the text.
        if (pass >= text.size()) return text;
    }
}

// Writes two decimals and then strips zeros and a bare dot: 15.83 stays "15.83", and 20 goes from
// "20.00" over "20." to "20". The dot stops the stripping, so the zeros of 100 survive.
std::string GameCommonFunction::FormatAmount(float value) {
    if (!std::isfinite(value)) return FormatFloat(value);
    // The largest float has 39 digits before the point; with sign, dot and two decimals that makes
    // 43 characters, which fit.
    char buffer[48];
    auto [end, ec] = platform::ToChars(buffer, buffer + sizeof(buffer), static_cast<double>(value), std::chars_format::fixed, 2);
    std::string out(buffer, ec == std::errc() ? end : buffer);
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    // A small negative such as -0.001 rounds to "-0.00" and would otherwise show as "-0".
    return out == "-0" ? "0" : out;
}

std::string GameCommonFunction::FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // negative zero too
    char buffer[32];
    // Seven digits hide the float's rounding noise, so 0.1 prints as "0.1". From 10000000 on the
    // exponent form is used: 12345678 gives "1.234568e+07", whose e is then raised to a capital.
    auto [end, ec] = platform::ToChars(buffer, buffer + sizeof(buffer), static_cast<double>(value), std::chars_format::general, 7);
    std::string out(buffer, ec == std::errc() ? end : buffer);
    for (char& c : out) {
        if (c == 'e') c = 'E';
    }
    return out;
}

std::string GameCommonFunction::GetImagePlayerPropertyName(PlayerPropertyType type) {
    return std::string(DisplayOf(type).name);
}

std::string GameCommonFunction::GetImagePathByPlayerPropertyType(PlayerPropertyType type) {
    std::string_view icon = DisplayOf(type).icon;
    // Returning early keeps callers from getting the bare root folder as if it were an image path.
    if (icon.empty()) return {};
    return std::string(Config::IMAGE_PATH_ROOT) + std::string(icon);
}

std::string GameCommonFunction::GetImagePathByFile(const std::string& fileName) {
    return std::string(Config::IMAGE_RES_PATH_ROOT) + fileName + ".png";
}

std::string GameCommonFunction::GetImagePathByProp(const StaticData::Static_Prop_t& prop) { return GetImagePathByFile(prop.imageId); }

// Replaces the earlier source; null unregisters it, after which its tags read 0.
void GameCommonFunction::SetTextParameterSource(ITextParameterSource* source) { gParameterSource = source; }

void GameCommonFunction::SetTextPlayerSource(ITextPlayerSource* source) { gPlayerSource = source; }
