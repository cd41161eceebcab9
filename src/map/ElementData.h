/*
 * Describes what stands on a child map: a base record with the fields that the kinds have in
 * common, and kinds that add their own operands. Scripts hang off an element through
 * eventDataList, whose entries are defined in EventData.h. For storage, an XmlFields overload
 * offers a record's fields to a visitor by name and reference, and each kind first passes itself
 * on as the base, so shared fields come before its own. XmlPolymorphic connects a stored type name
 * with the concrete record.
 */
#pragma once
// The elements standing on a child map: a polymorphic family stored with xsi:type. The record
// kind follows the element's type; an advertising element is a plain ElementDataBase.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/Condition.h"
#include "map/EventData.h"

// The type field and the C++ class are set independently. A newly made ElementDataMonster still
// has type NONE, so whoever creates an element has to fill in type as well.
struct ElementDataBase {
    static constexpr std::string_view kXmlName = "ElementDataBase";
    // Elements of one child map (its grid has 567 cells).
    static constexpr size_t kMaxListItems = 2000;
    // Virtual so that an element can be destroyed through a base pointer and its concrete kind can
    // be found with dynamic_cast.
    virtual ~ElementDataBase() = default;
    std::optional<std::string> id;
    ElementType type = ElementType::NONE;
    std::optional<std::string> remark;
    std::optional<std::string> name;
    MapRect rect;
    std::optional<Condition> showCondition;
    // Copying an element copies this list, but the steps inside each event are held by shared_ptr.
    // Both copies then point at the same step objects, and a step changed through one is changed
    // in the other.
    std::optional<std::vector<EventData>> eventDataList;
    std::optional<std::string> bgResId;
    std::optional<std::string> iconResId;
    std::optional<std::string> soundResId;
    std::optional<std::string> everyTapRewordId;
    std::optional<std::string> finishedTapRewordId;
    float tapRequireTime = 0;
    bool isTextCenter = false;
    float iconScale = 0;  // 0 means 1
};
// The strings are the field names of the stored form. A member can be renamed without touching
// stored data, while a changed string changes the format.
template <typename V>
void XmlFields(V& v, ElementDataBase& r) {
    v.Value("id", r.id);
    v.Value("type", r.type);
    v.Value("remark", r.remark);
    v.Value("name", r.name);
    v.Record("rect", r.rect);
    v.Record("showCondition", r.showCondition);
    v.List("eventDataList", r.eventDataList);
    v.Value("bgResId", r.bgResId);
    v.Value("iconResId", r.iconResId);
    v.Value("soundResId", r.soundResId);
    v.Value("everyTapRewordId", r.everyTapRewordId);
    v.Value("finishedTapRewordId", r.finishedTapRewordId);
    v.Value("tapRequireTime", r.tapRequireTime);
    v.Value("isTextCenter", r.isTextCenter);
    v.Value("iconScale", r.iconScale);
}

// This declaration has to come before any use of the template for ElementDataBase, because C++
// does not allow a specialisation to be declared after the general template was already
// instantiated for that type.
template <>
struct XmlPolymorphic<ElementDataBase> {
    static const XmlPolyEntry<ElementDataBase>* ByName(std::string_view typeName);
    static const XmlPolyEntry<ElementDataBase>* ByRecord(const ElementDataBase& record);
};

struct ElementDataMonster : ElementDataBase {
    int32_t hp = 0;
    int32_t attack = 0;
    int32_t attackGrowth = 0;
    int32_t hpGrowth = 0;
    bool isTimesHp = false;
};
// The cast selects the base overload. Passing r as it is would pick this function again and
// recurse without end.
template <typename V>
void XmlFields(V& v, ElementDataMonster& r) {
    XmlFields(v, static_cast<ElementDataBase&>(r));
    v.Value("hp", r.hp);
    v.Value("attack", r.attack);
    v.Value("attackGrowth", r.attackGrowth);
    v.Value("hpGrowth", r.hpGrowth);
    v.Value("isTimesHp", r.isTimesHp);
}

// tapTimes is declared here and again in ElmentDataEmpty, not in the base, so code holding an
// ElementDataBase must first find the concrete kind to reach it.
struct ElementDataCollection : ElementDataBase {
    int32_t tapTimes = 0;
    std::optional<std::string> animationResId;
    std::optional<std::string> propId;
    int32_t propCount = 0;
    std::optional<std::string> WorkResId;
};
template <typename V>
void XmlFields(V& v, ElementDataCollection& r) {
    XmlFields(v, static_cast<ElementDataBase&>(r));
    v.Value("tapTimes", r.tapTimes);
    v.Value("animationResId", r.animationResId);
    v.Value("propId", r.propId);
    v.Value("propCount", r.propCount);
    v.Value("WorkResId", r.WorkResId);
}

// The three OperatorNumber fields are operands, not finished amounts: the value has to be worked
// out from the field that operatorNumberType selects. An absent operand is distinct from one whose
// constant is 0.
struct ElementDataProduct : ElementDataBase {
    int32_t productCount = 0;
    std::optional<std::string> propId;
    PlayerPropertyType getPlayerPropertyType = PlayerPropertyType::NONE;
    std::optional<OperatorNumber> getCount;
    PlayerPropertyType spendPlayerPropertyType = PlayerPropertyType::NONE;
    std::optional<OperatorNumber> spendNumber;
    std::optional<OperatorNumber> pamarNumber;
};
template <typename V>
void XmlFields(V& v, ElementDataProduct& r) {
    XmlFields(v, static_cast<ElementDataBase&>(r));
    v.Value("productCount", r.productCount);
    v.Value("propId", r.propId);
    v.Value("getPlayerPropertyType", r.getPlayerPropertyType);
    v.Record("getCount", r.getCount);
    v.Value("spendPlayerPropertyType", r.spendPlayerPropertyType);
    v.Record("spendNumber", r.spendNumber);
    v.Record("pamarNumber", r.pamarNumber);
}

struct ElementDataNPC : ElementDataBase {
    std::optional<std::string> textId1;
    std::optional<std::string> textId2;
    std::optional<std::string> textId3;
};
template <typename V>
void XmlFields(V& v, ElementDataNPC& r) {
    XmlFields(v, static_cast<ElementDataBase&>(r));
    v.Value("textId1", r.textId1);
    v.Value("textId2", r.textId2);
    v.Value("textId3", r.textId3);
}

struct ElmentDataEmpty : ElementDataBase {
    int32_t tapTimes = 0;
};
template <typename V>
void XmlFields(V& v, ElmentDataEmpty& r) {
    XmlFields(v, static_cast<ElementDataBase&>(r));
    v.Value("tapTimes", r.tapTimes);
}

struct ElementDataProduce : ElementDataBase {
    std::optional<std::string> producingBgResId;
    std::optional<std::string> producingIconResId;
    std::optional<std::string> producedBgResId;
    std::optional<std::string> producedIconResId;
};
template <typename V>
void XmlFields(V& v, ElementDataProduce& r) {
    XmlFields(v, static_cast<ElementDataBase&>(r));
    v.Value("producingBgResId", r.producingBgResId);
    v.Value("producingIconResId", r.producingIconResId);
    v.Value("producedBgResId", r.producedBgResId);
    v.Value("producedIconResId", r.producedIconResId);
}

// The three text ids have the same names as those of ElementDataNPC, but the classes are
// unrelated, so a cast to one kind fails on the other.
struct ElmentDataMove : ElementDataBase {
    MoveMask moveMask = MoveMask::NONE;  // one direction
    std::optional<std::string> textId1;
    std::optional<std::string> textId2;
    std::optional<std::string> textId3;
};
template <typename V>
void XmlFields(V& v, ElmentDataMove& r) {
    XmlFields(v, static_cast<ElementDataBase&>(r));
    v.Value("moveMask", r.moveMask);
    v.Value("textId1", r.textId1);
    v.Value("textId2", r.textId2);
    v.Value("textId3", r.textId3);
}
