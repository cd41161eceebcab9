/*
 * Checks how map and common event documents are read from XML into records and written back. Two
 * fixture files cover ordinary content: one goes through every record and back to the same bytes,
 * the other has the form another tool writes. The remaining tests build small documents in place
 * and vary one thing at a time, such as prefixes, numbers, text pieces, nesting or list length. A
 * document that cannot be read gives no value and one warning, so the failure tests check both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "../data/DataTestSupport.h"
#include "map/BinarySerializeOpt.h"
#include "map/MapData.h"

namespace {

using testsupport::LogCapture;

// Read in binary mode, because a test compares this text byte for byte with what the writer
// produces.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(TAPMARCH_FIXTURES_DIR) + "/map/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Throws instead of returning null, so an element of the wrong record ends the test with its id in
// the message. The returned reference points into the element and is valid as long as the list
// owning it.
template <typename T>
const T& As(const std::shared_ptr<ElementDataBase>& element) {
    const T* derived = dynamic_cast<const T*>(element.get());
    if (!derived) throw std::runtime_error("element " + MapText(element->id) + " has another record");
    return *derived;
}

// The list must hold a value. An index past its end throws from at(), and a step of another record
// throws with its index, so a bad lookup ends the test with a message.
template <typename T>
const T& Step(const EventItemList& list, size_t index) {
    const T* derived = dynamic_cast<const T*>(list->at(index).get());
    if (!derived) throw std::runtime_error("step " + std::to_string(index) + " has another record");
    return *derived;
}

// Reads the fixture anew for each test and keeps both forms: the records for the field checks, the
// raw text for the byte comparison and the cuts.
class EveryRecordFixture : public ::testing::Test {
protected:
    void SetUp() override {
        text = ReadFixture("every_record.xml");
        auto read = BinarySerializeOpt::XmlDeserializeFromXmlString<MapData>(text);
        // Fatal, so a document that is refused stops the test before the tests below reach into an
        // empty map.
        ASSERT_TRUE(read.has_value());
        map = std::move(*read);
    }
    std::string text;
    MapData map;
};

TEST_F(EveryRecordFixture, MapAndChildMapFields) {
    EXPECT_EQ(MapText(map.id), "fixture");
    EXPECT_EQ(MapText(map.name), "测试地图");
    EXPECT_EQ(map.resetType, MapResetType::EXIT_RESET);
    EXPECT_EQ(map.resetContentType, MapContentResetType::RESET_ELEMENT);
    ASSERT_TRUE(map.level);
    EXPECT_EQ(map.level->operatorNumberType, OperatorNumberType::RANDOM);
    EXPECT_EQ(map.level->randomRange, (MapRange{1, 3}));
    // A field whose XML element is absent stays without a value instead of becoming empty text.
    EXPECT_FALSE(map.level->propID.has_value());

    ASSERT_TRUE(map.childs);
    ASSERT_EQ(map.childs->size(), 3u);
    const ChildMapData& first = map.childs->at(0);
    EXPECT_EQ(first.position, (MapVector2{0, 1}));
    EXPECT_EQ(first.moveMask, 9);
    EXPECT_TRUE(first.showMiniMap && first.isAllMonsterDead && first.isFillAround);
    EXPECT_FALSE(first.enterMainCity || first.isShowBoss);
    // No elements element: no list; an empty one: an empty list.
    EXPECT_FALSE(map.childs->at(1).elements.has_value());
    EXPECT_FALSE(map.childs->at(1).remark.has_value());
    EXPECT_TRUE(map.childs->at(1).enterMainCity);
    ASSERT_TRUE(map.childs->at(2).elements.has_value());
    EXPECT_TRUE(map.childs->at(2).elements->empty());
}

TEST_F(EveryRecordFixture, EveryElementRecord) {
    const auto& elements = *map.childs->at(0).elements;
    ASSERT_EQ(elements.size(), 8u);

    const auto& monster = As<ElementDataMonster>(elements[0]);
    EXPECT_EQ(monster.type, ElementType::MONSTER);
    EXPECT_EQ(monster.rect, (MapRect{2, 3, 2, 2}));
    EXPECT_EQ(monster.tapRequireTime, 0.5f);
    EXPECT_EQ(monster.iconScale, 1.25f);
    EXPECT_TRUE(monster.isTextCenter);
    // Compares the four numbers in one go. The fixture gives them different values, so two fields
    // read into each other's place would be noticed.
    EXPECT_EQ(std::tie(monster.hp, monster.attack, monster.attackGrowth, monster.hpGrowth), std::make_tuple(120, 8, 2, 15));
    EXPECT_TRUE(monster.isTimesHp);
    // An empty element is the empty text, an absent one no text.
    EXPECT_EQ(monster.everyTapRewordId, std::optional<std::string>(""));
    EXPECT_EQ(MapText(monster.finishedTapRewordId), "r_bandit");
    // A condition holding only globalSwitch.
    ASSERT_TRUE(monster.showCondition);
    // The parts missing from the document stay unset, so they play no role when the condition is
    // evaluated.
    EXPECT_FALSE(monster.showCondition->switch1 || monster.showCondition->switch2 || monster.showCondition->parameters);
    EXPECT_EQ(monster.showCondition->globalSwitch, (SwitchCondition{4, true}));
    const EventData& dead = monster.eventDataList->at(0);
    EXPECT_EQ(dead.eventTriggerType, EventTriggerType::DEAD);
    EXPECT_EQ(dead.execCondition->switch1, (SwitchCondition{3, false}));
    const OperatorNumberCondition& comparison = dead.execCondition->parameters->at(0);
    EXPECT_EQ(comparison.judgeType, JudgeType::GTE);
    EXPECT_EQ(comparison.leftNumber->parameterKey, 7);
    EXPECT_EQ(comparison.rightNumber->constantNumber, -2);
    // A derived step reads the fields of the record it derives from.
    const auto& globalSwitch = Step<EventItemOperationGlobalSwitch>(dead.events, 0);
    EXPECT_EQ(globalSwitch.key, 12);
    EXPECT_TRUE(globalSwitch.value);

    const auto& collection = As<ElementDataCollection>(elements[1]);
    // The number is read from exponent form into a float, and the expected literal is the float
    // nearest to the same value.
    EXPECT_EQ(collection.tapRequireTime, 2.5e-05f);
    EXPECT_FALSE(collection.remark.has_value());
    // tapTimes and propCount are compared as a pair; swapped values, 1 and 5, would fail.
    EXPECT_EQ(std::tie(collection.tapTimes, collection.propCount), std::make_tuple(5, 1));
    EXPECT_EQ(MapText(collection.WorkResId), "2");

    const auto& product = As<ElementDataProduct>(elements[2]);
    EXPECT_EQ(product.getPlayerPropertyType, PlayerPropertyType::GOLD);
    EXPECT_EQ(product.spendPlayerPropertyType, PlayerPropertyType::FOOD);
    EXPECT_EQ(product.getCount->constantNumber, 60);
    EXPECT_EQ(MapText(product.spendNumber->UpgradeID), "market");
    EXPECT_EQ(product.pamarNumber->parameterKey, 21);

    const auto& npc = As<ElementDataNPC>(elements[3]);
    EXPECT_EQ(MapText(npc.textId1), "年轻人，你来了。");
    EXPECT_EQ(npc.textId2, std::optional<std::string>(""));
    // Markup characters in the text come back as plain characters, not as their escaped form.
    EXPECT_EQ(MapText(npc.textId3), "村口 <东边> & 西边");

    EXPECT_EQ(As<ElmentDataEmpty>(elements[4]).tapTimes, 2);
    EXPECT_EQ(MapText(As<ElementDataProduce>(elements[5]).producingIconResId), "img_wheat");
    const auto& move = As<ElmentDataMove>(elements[6]);
    EXPECT_EQ(move.moveMask, MoveMask::RIGHT);
    EXPECT_FALSE(move.textId2.has_value());

    // An advertising element without xsi:type is a plain base record.
    const ElementDataBase& advertising = *elements[7];
    // typeid on the reference gives the actual record of the element. A dynamic_cast would not do
    // here, since it accepts derived records as well.
    EXPECT_EQ(typeid(advertising), typeid(ElementDataBase));
    EXPECT_EQ(elements[7]->type, ElementType::ADVERTISING);
    EXPECT_EQ(MapText(elements[7]->everyTapRewordId), "r_gift");
}

TEST_F(EveryRecordFixture, EveryStepRecordInTypeOrder) {
    const EventData& event = map.eventDataList->at(0);
    ASSERT_EQ(event.events->size(), 35u);
    for (size_t i = 0; i < 35; ++i) {
        const EventItemBase& step = *event.events->at(i);
        // The fixture lists its steps in the order of the enumeration, so the type value is the
        // index plus one: index 4 holds type 5. A new step type needs a step in the fixture at its
        // own place.
        EXPECT_EQ(static_cast<size_t>(step.type), i + 1);
        EXPECT_EQ(MapText(step.uniqueId), std::to_string(i + 1));
        EXPECT_TRUE(EventItemTypeMatches(step)) << "step " << i + 1;
    }
    const auto& branch = Step<EventItemConditionBranch>(event.events, 0);
    ASSERT_TRUE(branch.condition && branch.condition->parameters);
    // The parameters element is there but has no items, which reads as an empty list and not as an
    // absent one.
    EXPECT_TRUE(branch.condition->parameters->empty());
    const auto& talk = Step<EventItemTalkText>(branch.eventsTrue, 0);
    EXPECT_EQ(MapText(talk.text), "第一行\n第二行");
    EXPECT_TRUE(talk.isSpecialTalk);
    // The same distinction for steps: the false arm exists without steps, while the second option
    // below has no list at all.
    ASSERT_TRUE(branch.eventsFalse);
    EXPECT_TRUE(branch.eventsFalse->empty());

    const auto& select = Step<EventItemSelectBranch>(event.events, 1);
    ASSERT_EQ(select.options->size(), 2u);
    EXPECT_TRUE(Step<EventItemMoveChildMap>(select.options->at(0).events, 0).delivery);
    EXPECT_FALSE(select.options->at(1).events.has_value());

    // Index 4 is the step of type 5, following the order checked above; the lookups below use the
    // same numbering.
    EXPECT_EQ(Step<EventItemOperationGlobalParameter>(event.events, 4).opertorNumber->globalParameterKey, 9);
    EXPECT_EQ(Step<EventItemOperationGlobalParameter>(event.events, 4).operatorType, OperatorType::MODULO);
    EXPECT_EQ(MapText(Step<EventItemOperationProp>(event.events, 9).operatorNumber->propID), "herb");
    EXPECT_EQ(Step<EventItemOperationPlayerProperty>(event.events, 10).operatorNumber->playerPropertyType, PlayerPropertyType::WORKMAN);
    EXPECT_EQ(MapText(Step<EventItemGotoTag>(event.events, 13).tag), "again");
    const auto& spaced = Step<EventItemTalkText>(event.events, 15);
    // Leading and trailing spaces belong to the text and must not be trimmed.
    EXPECT_EQ(MapText(spaced.text), "  前后有空格  ");
    EXPECT_EQ(spaced.name, std::optional<std::string>(""));
    EXPECT_EQ(Step<EventItemDelayTime>(event.events, 16).delayTime, 1.5f);
    EXPECT_EQ(Step<EventItemPlayEffect>(event.events, 23).positionType, PositionType::CENTER);
    EXPECT_EQ(Step<EventItemChangePosition>(event.events, 30).position, (MapVector2{11, 3}));

    const auto& judge = Step<EventItemConditionSwitch>(event.events, 34).judgeItems->at(0);
    EXPECT_EQ(judge.parameters->leftNumber->randomRange, (MapRange{0, 10}));
    const EventItemBase& judged = *judge.events->at(0);
    // A step without a type of its own inside a judge item is read as the plain base record, so
    // typeid is used again for an exact match.
    EXPECT_EQ(typeid(judged), typeid(EventItemBase));
}

TEST_F(EveryRecordFixture, WriterGivesBackTheDocumentByteForByte) {
    std::string written, error;
    ASSERT_TRUE(BinarySerializeOpt::XmlSerializeToString(map, written, error)) << error;
    // Any difference counts, including indentation, attribute order and number format, so a change
    // to the writer's layout needs a new fixture.
    EXPECT_EQ(written, text);
    auto again = BinarySerializeOpt::XmlDeserializeFromXmlString<MapData>(written);
    ASSERT_TRUE(again);
    std::string rewritten;
    ASSERT_TRUE(BinarySerializeOpt::XmlSerializeToString(*again, rewritten, error));
    // A second round must give the same text even if the first one differed from the fixture,
    // which separates unstable output from a mere change of layout.
    EXPECT_EQ(rewritten, written);
}

TEST_F(EveryRecordFixture, CutShortItIsRefusedAsAWhole) {
    LogCapture log;
    size_t refused = 0, cuts = 0;
    // Cuts the text at 0, 53, 106 and so on, which hits many different places without reading the
    // document once per byte. The longest piece still lacks at least two bytes, so the complete
    // document is not among them.
    for (size_t cut = 0; cut + 1 < text.size(); cut += 53, ++cuts)
        if (!BinarySerializeOpt::XmlDeserializeFromXmlString<MapData>(std::string_view(text).substr(0, cut))) ++refused;
    EXPECT_EQ(refused, cuts);
    // Each refusal gives exactly one warning, so a broken file does not flood the log.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), cuts);
}

TEST(MapDataFile, DocumentOfAnotherToolReads) {
    LogCapture log;
    auto event = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(ReadFixture("other_tool_event.xml"));
    ASSERT_TRUE(event);
    // The document differs in form from what the writer here produces, yet nothing in it may be
    // reported.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
    EXPECT_EQ(MapText(event->id), "common_heal");
    EXPECT_EQ(MapText(event->name), "治疗 <全体>");
    EXPECT_EQ(event->eventTriggerType, EventTriggerType::CLICKED);
    ASSERT_EQ(event->events->size(), 3u);
    const auto& heal = Step<EventItemOperationPlayerProperty>(event->events, 0);
    EXPECT_EQ(heal.type, EventType::OPERATION_PLAYER_PROPERTY);
    EXPECT_EQ(heal.playerPropertyType, PlayerPropertyType::CUR_HP);
    EXPECT_EQ(heal.operatorNumber->operatorNumberType, OperatorNumberType::CONSANT);
    EXPECT_EQ(heal.operatorNumber->constantNumber, 30);
    EXPECT_EQ(Step<EventItemDelayTime>(event->events, 1).delayTime, 100.0f);
    const auto& talk = Step<EventItemTalkText>(event->events, 2);
    // An absent name stays without a value, unlike the present but empty name in the other
    // fixture.
    EXPECT_FALSE(talk.name.has_value());
    EXPECT_EQ(MapText(talk.text), "伤兵都已治好。\n谢谢！");
}

// The instance namespace is found by its nearest declaration, on the root or below it, under
// whatever prefix the document gives it; an attribute whose prefix is bound to another namespace
// is not its type or nil.
TEST(MapDataFile, InstancePrefixFollowsItsDeclaration) {
    const std::string instance = "http://www.w3.org/2001/XMLSchema-instance";
    // Takes the attributes of the root and of the events element separately, so a declaration can
    // be placed on either level or on both.
    auto document = [](const std::string& rootAttributes, const std::string& eventsAttributes, const std::string& steps) {
        return "<EventData" + rootAttributes + "><id>e</id><events" + eventsAttributes + ">" + steps + "</events></EventData>";
    };
    // A delay typed with one prefix, then a talk typed with another whose name is nil with a third.
    auto steps = [](const std::string& delayPrefix, const std::string& talkPrefix, const std::string& nilPrefix) {
        return "<EventItemBase " + delayPrefix + ":type=\"EventItemDelayTime\"><type>DELAY_TIME</type><delayTime>2</delayTime></EventItemBase>"
               "<EventItemBase " + talkPrefix + ":type=\"EventItemTalkText\"><type>TALK_TEXT</type><name " + nilPrefix +
               ":nil=\"true\" /></EventItemBase>";
    };
    // The flags say which of the three attributes must take effect: the type of the delay, the
    // type of the talk and the nil on the talk's name.
    struct Case {
        const char* what;
        std::string text;
        bool delayTyped, talkTyped, nameNil;
    };
    const std::string bound = "=\"" + instance + "\"", other = "=\"urn:other\"";
    // An attribute with a wrongly bound prefix is ignored, which leaves the step a base record or
    // the name present but empty. In the last case no prefix is declared at all, and xsi is still
    // accepted under its usual meaning.
    const std::vector<Case> cases = {
        {"declared below the root", document("", " xmlns:i" + bound, steps("i", "i", "i")), true, true, true},
        {"two prefixes on the root, one another namespace's", document(" xmlns:i" + bound + " xmlns:xsi" + other, "", steps("i", "xsi", "i")),
         true, false, true},
        {"the same, nil with the other", document(" xmlns:i" + bound + " xmlns:xsi" + other, "", steps("i", "i", "xsi")), true, true, false},
        {"the usual prefix bound again below the root", document(" xmlns:xsi" + other, " xmlns:xsi" + bound, steps("xsi", "xsi", "xsi")),
         true, true, true},
        {"the usual prefix bound elsewhere below the root", document(" xmlns:xsi" + bound, " xmlns:xsi" + other, steps("xsi", "xsi", "xsi")),
         false, false, false},
        {"no declaration at all", document("", "", steps("xsi", "xsi", "xsi")), true, true, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto event = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(c.text);
        ASSERT_TRUE(event) << c.what;
        ASSERT_EQ(event->events->size(), 2u) << c.what;
        const EventItemBase &delay = *event->events->at(0), &talk = *event->events->at(1);
        // Compares the exact type, since an ignored type attribute leaves an EventItemBase and not
        // a refused document.
        EXPECT_EQ(typeid(delay) == typeid(EventItemDelayTime), c.delayTyped) << c.what;
        // Fatal, because the static_cast below is valid only when the talk step really has the
        // talk record.
        ASSERT_EQ(typeid(talk) == typeid(EventItemTalkText), c.talkTyped) << c.what;
        // When the type attribute was ignored, the step is a base record without a name field, so
        // there is nothing to check.
        if (c.talkTyped) {
            EXPECT_EQ(static_cast<const EventItemTalkText&>(talk).name.has_value(), !c.nameNil) << c.what;
        }
    }
}

// A common event document with one step whose body is given.
std::string EventWithStep(const std::string& step, const std::string& trigger = "CLICKED") {
    // The trigger can be replaced as well, so an enumeration can be tested without a step: with an
    // empty step and the trigger "4", the number is the only thing wrong in the document.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<EventData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<eventTriggerType>" + trigger + "</eventTriggerType><id>e</id><events>" + step + "</events></EventData>";
}

TEST(MapDataFile, UnreadableDocuments) {
    struct Case {
        const char* what;
        std::string text;
        // A fragment that must occur in the warning, not the whole message, so some cases name the
        // value and field and others just the kind of error.
        const char* error;
    };
    // Each document has one fault, so the fragment shows that it was refused for that reason. For
    // the integer range, 2147483648 is one more than a 32-bit int can hold. A lower-case inf is
    // refused here, while INF in capitals is read in the test of number forms below.
    const std::vector<Case> cases = {
        {"unknown xsi:type", EventWithStep("<EventItemBase xsi:type=\"EventItemFly\"><type>TAG</type></EventItemBase>"),
         "unknown xsi:type 'EventItemFly'"},
        {"record of another list", EventWithStep("<EventItemBase xsi:type=\"ElementDataMonster\" />"), "unknown xsi:type 'ElementDataMonster'"},
        {"unknown enumeration name", EventWithStep("", "TAPPED"), "unknown enumeration name 'TAPPED'"},
        {"enumeration by number", EventWithStep("", "4"), "unknown enumeration name '4'"},
        {"enumeration in lower case", EventWithStep("<EventItemBase><type>talk_text</type></EventItemBase>"), "'talk_text'"},
        {"int that does not parse", EventWithStep("<EventItemBase xsi:type=\"EventItemSetCoolDown\"><cd>12a</cd></EventItemBase>"),
         "'12a' in cd is not an int"},
        {"int out of range", EventWithStep("<EventItemBase xsi:type=\"EventItemSetCoolDown\"><cd>2147483648</cd></EventItemBase>"),
         "is not an int"},
        {"int with two signs", EventWithStep("<EventItemBase xsi:type=\"EventItemSetCoolDown\"><cd>+-5</cd></EventItemBase>"),
         "'+-5' in cd is not an int"},
        {"float with two signs", EventWithStep("<EventItemBase xsi:type=\"EventItemDelayTime\"><delayTime>+-1.5</delayTime></EventItemBase>"),
         "'+-1.5' in delayTime is not a float"},
        {"float with a comma", EventWithStep("<EventItemBase xsi:type=\"EventItemDelayTime\"><delayTime>1,5</delayTime></EventItemBase>"),
         "'1,5' in delayTime is not a float"},
        {"float word", EventWithStep("<EventItemBase xsi:type=\"EventItemDelayTime\"><delayTime>inf</delayTime></EventItemBase>"),
         "is not a float"},
        {"boolean word", EventWithStep("<EventItemBase xsi:type=\"EventItemOperationSwitch\"><value>yes</value></EventItemBase>"),
         "'yes' in value is not a boolean"},
        {"wrong root", "<MapData><id>x</id></MapData>", "the root element is 'MapData', expected 'EventData'"},
        {"not well formed", EventWithStep("<EventItemBase>"), "at line"},
        {"empty text", "", "No document element found"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(c.text)) << c.what;
        auto warnings = log.Texts(platform::LogLevel::Warning);
        // Fatal, because the checks below read the first warning.
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        // The message has to start with the fixed prefix; the reason follows somewhere after it.
        EXPECT_EQ(warnings[0].rfind("无法反序列化", 0), 0u) << c.what;
        EXPECT_NE(warnings[0].find(c.error), std::string::npos) << c.what << ": " << warnings[0];
    }
}

// Condition branches nested inside each other, levels deep.
std::string NestedBranches(size_t levels) {
    std::string open, close;
    for (size_t i = 0; i < levels; ++i) {
        // Each level adds two XML elements, a step and its eventsTrue. This matters for the tests,
        // because records and elements have separate depth limits.
        open += "<EventItemBase xsi:type=\"EventItemConditionBranch\"><type>CONDITION_BRANCH</type><eventsTrue>";
        // The closing tags are the same on every level, so they can be appended in the same loop
        // without reversing them.
        close += "</eventsTrue></EventItemBase>";
    }
    return EventWithStep(open + close);
}

// Records are read level by level on the stack: nesting deeper than any real content is refused
// as unreadable instead of overflowing the stack; nesting that real content could reach reads.
TEST(MapDataFile, DeepNestingIsRefusedNotACrash) {
    LogCapture log;
    // 300 branches are about 600 elements deep, which is under the element limit of 1024, so it is
    // the record limit of 256 that stops the reading.
    EXPECT_FALSE(BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(NestedBranches(300)));
    auto warnings = log.Texts(platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("无法反序列化records nested deeper than 256 levels at line ", 0), 0u) << warnings[0];
    // Far deeper, and deep in elements the reader does not know (content wrapped in them would
    // otherwise read as nothing): refused for the elements' depth alone, with the file named.
    std::string unknown;
    for (int i = 0; i < 100000; ++i) unknown += "<x>";
    for (int i = 0; i < 100000; ++i) unknown += "</x>";
    // 15000 branches are about 30000 elements deep, so the element limit applies here and not the
    // one for records. The unknown elements form no records and could be stopped by the element
    // limit alone.
    for (const std::string& text : {NestedBranches(15000), EventWithStep(unknown)}) {
        // Clears the earlier warnings so that the check for a single warning holds for each text
        // separately.
        log.lines.clear();
        // The path serves to name the source in the message; the content comes from the text.
        EXPECT_FALSE(BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(text, "Assets/Game/CommonEvent/deep.xml"));
        warnings = log.Texts(platform::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("无法反序列化Assets/Game/CommonEvent/deep.xml: elements nested deeper than 1024 levels at line ", 0), 0u)
            << warnings[0];
    }

    // 250 branches stay below both limits, with about 500 elements.
    auto event = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(NestedBranches(250));
    ASSERT_TRUE(event);
    size_t depth = 0;
    // Goes down the true arms and counts each list that has a step. The innermost eventsTrue is
    // present but empty, which ends the loop after 250 lists, so no level was lost on the way.
    for (const EventItemList* list = &event->events; list && !(*list)->empty(); ++depth) {
        auto* branch = dynamic_cast<const EventItemConditionBranch*>((*list)->front().get());
        list = branch ? &branch->eventsTrue : nullptr;
    }
    EXPECT_EQ(depth, 250u);
}

// Lists longer than their limits are refused as a whole, naming the list: elements of a child map,
// child maps of a map, items of an event. A list at its limit reads.
TEST(MapDataFile, ListsBeyondTheirLimitsAreRefused) {
    // Builds lists of any length from one item. The items may be identical, since reading does not
    // require ids to be unique.
    auto repeat = [](const std::string& item, size_t count) {
        std::string out;
        for (size_t i = 0; i < count; ++i) out += item;
        return out;
    };
    auto mapWith = [](const std::string& childs) {
        return "<MapData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><id>m</id><childs>" + childs + "</childs></MapData>";
    };
    const std::string element = "<ElementDataBase><type>NONE</type></ElementDataBase>";
    const std::string child = "<ChildMapData><id>1</id></ChildMapData>";
    const std::string talk = "<EventItemBase xsi:type=\"EventItemTag\"><type>TAG</type></EventItemBase>";
    const std::string elements2000 = "<ChildMapData><id>1</id><elements>" + repeat(element, 2000) + "</elements></ChildMapData>";
    // Exactly 2000 elements and, below, exactly 1000 child maps: the limit itself is still
    // allowed.
    EXPECT_TRUE(BinarySerializeOpt::XmlDeserializeFromXmlString<MapData>(mapWith(elements2000)));
    EXPECT_TRUE(BinarySerializeOpt::XmlDeserializeFromXmlString<MapData>(mapWith(repeat(child, 1000))));
    struct Case {
        std::string text;
        std::string error;
    };
    // Each case goes one item over a limit: 2001 elements, 1001 child maps and 10001 events. A
    // changed limit has to be changed here and in the messages as well.
    const Case cases[] = {
        {mapWith("<ChildMapData><id>1</id><elements>" + repeat(element, 2001) + "</elements></ChildMapData>"), "more than 2000 items in elements"},
        {mapWith(repeat(child, 1001)), "more than 1000 items in childs"},
        {"<MapData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><id>m</id><eventDataList><EventData><events>" +
             repeat(talk, 10001) + "</events></EventData></eventDataList></MapData>",
         "more than 10000 items in events"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(BinarySerializeOpt::XmlDeserializeFromXmlString<MapData>(c.text, "Assets/Game/MapData/m.xml")) << c.error;
        auto warnings = log.Texts(platform::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << c.error;
        // Checks the beginning of the message in full: prefix, path, list name and then the line.
        // The number of the line itself is left open.
        EXPECT_EQ(warnings[0].rfind("无法反序列化Assets/Game/MapData/m.xml: " + c.error + " at line ", 0), 0u) << warnings[0];
    }
}

TEST(MapDataFile, SchemaNumberAndBooleanForms) {
    struct Case {
        std::string delay;
        float expected;
    };
    // Covers a sign, a missing leading digit, exponents in either case and surrounding spaces.
    // 1E+40 is larger than a float can hold and reads as infinity, whereas an int out of range
    // makes the whole document unreadable.
    for (const Case& c : std::vector<Case>{{"1", 1.0f}, {"-0.25", -0.25f}, {"2.5E-05", 2.5e-05f}, {"1e3", 1000.0f}, {" 7 ", 7.0f},
                                           {"+3", 3.0f}, {".5", 0.5f}, {"INF", INFINITY}, {"-INF", -INFINITY}, {"1E+40", INFINITY}}) {
        auto event = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(
            EventWithStep("<EventItemBase xsi:type=\"EventItemDelayTime\"><delayTime>" + c.delay + "</delayTime></EventItemBase>"));
        ASSERT_TRUE(event) << c.delay;
        // Exact comparison is fine here, as each expected literal is the float nearest to the
        // written number and infinities compare equal.
        EXPECT_EQ(Step<EventItemDelayTime>(event->events, 0).delayTime, c.expected) << c.delay;
    }
    // Kept out of the table because NaN is not equal to itself, so the equality check in the loop
    // could not pass for it.
    auto nan = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(
        EventWithStep("<EventItemBase xsi:type=\"EventItemDelayTime\"><delayTime>NaN</delayTime></EventItemBase>"));
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(Step<EventItemDelayTime>(nan->events, 0).delayTime));

    // Both the words and the digits are valid; other words, such as the "yes" tried above, are
    // refused.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, bool>>{{"true", true}, {"1", true}, {"false", false}, {"0", false}}) {
        auto event = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(
            EventWithStep("<EventItemBase xsi:type=\"EventItemOperationSwitch\"><value>" + text + "</value></EventItemBase>"));
        ASSERT_TRUE(event) << text;
        EXPECT_EQ(Step<EventItemOperationSwitch>(event->events, 0).value, expected) << text;
    }
}

// A value's text may come in pieces: CDATA sections, comments and stray elements between them.
TEST(MapDataFile, TextInPiecesReadsAsOne) {
    struct Case {
        std::string tag;
        std::string expected;
    };
    // Text before and after a comment or a stray element is joined, while the text inside the
    // stray element is dropped. A single space remains a space, and an empty element gives empty
    // text.
    for (const Case& c : std::vector<Case>{{"a<![CDATA[<b>]]>c", "a<b>c"},
                                           {"<![CDATA[x]]>y", "xy"},
                                           {"a<!-- note -->b", "ab"},
                                           {"a<stray>ignored</stray>b", "ab"},
                                           {"<stray />a", "a"},
                                           {" ", " "},
                                           {"", ""}}) {
        auto event = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(
            EventWithStep("<EventItemBase xsi:type=\"EventItemTag\"><type>TAG</type><tag>" + c.tag + "</tag></EventItemBase>"));
        ASSERT_TRUE(event) << c.tag;
        EXPECT_EQ(MapText(Step<EventItemTag>(event->events, 0).tag), c.expected) << c.tag;
    }
    // Numbers are parsed after the pieces have been joined: 1, 2 and .5 give 12.5. Parsing just
    // the first piece would give 1.
    auto delay = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(
        EventWithStep("<EventItemBase xsi:type=\"EventItemDelayTime\"><delayTime>1<!-- -->2<![CDATA[.5]]></delayTime></EventItemBase>"));
    ASSERT_TRUE(delay);
    EXPECT_EQ(Step<EventItemDelayTime>(delay->events, 0).delayTime, 12.5f);
}

TEST(MapDataFile, ByteOrderMarkIsOptional) {
    std::string plain = EventWithStep("<EventItemBase xsi:type=\"EventItemTag\"><type>TAG</type><tag>标记</tag></EventItemBase>");
    // The three bytes are the UTF-8 byte order mark. The tag is not plain ASCII, so the test also
    // shows that the text is taken as UTF-8 with and without the mark.
    for (const std::string& text : {plain, "\xEF\xBB\xBF" + plain}) {
        auto event = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(text);
        ASSERT_TRUE(event);
        EXPECT_EQ(MapText(Step<EventItemTag>(event->events, 0).tag), "标记");
    }
}

TEST(MapDataFile, WriterRefusesWhatXmlCannotHold) {
    EventData event;
    // The hexadecimal escape ends at 01 because the next letter, i, is no hexadecimal digit. XML
    // 1.0 has no way to hold this character, not even as a reference, so the writer has to refuse
    // it.
    event.id = std::string("bad\x01id");
    std::string text, error;
    EXPECT_FALSE(BinarySerializeOpt::XmlSerializeToString(event, text, error));
    // The error names the character's code, since the character itself would be invisible in a
    // log.
    EXPECT_NE(error.find("0x01"), std::string::npos);

    EventData unnamed;
    // A value outside the enumeration has no name to write, and the reader accepts names only, so
    // writing the number would give a file that cannot be read back.
    unnamed.eventTriggerType = static_cast<EventTriggerType>(99);
    EXPECT_FALSE(BinarySerializeOpt::XmlSerializeToString(unnamed, text, error));
    EXPECT_NE(error.find("99"), std::string::npos);
}

TEST(MapDataFile, CarriageReturnsAndQuotesSurviveTheRoundTrip) {
    auto step = std::make_shared<EventItemTalkText>();
    step->type = EventType::TALK_TEXT;
    // An XML parser turns a raw carriage return and line feed into a single line feed, so the pair
    // survives only if the writer stores the carriage return as a character reference.
    step->text = std::string("a\r\nb \"c\" 'd' \t e");
    EventData event;
    // The list of steps is optional and has to be created before a step can be added.
    event.events.emplace().push_back(step);
    std::string text, error;
    ASSERT_TRUE(BinarySerializeOpt::XmlSerializeToString(event, text, error));
    auto back = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(text);
    ASSERT_TRUE(back);
    // Compares with the original step instead of a second literal, so the two texts cannot drift
    // apart.
    EXPECT_EQ(MapText(Step<EventItemTalkText>(back->events, 0).text), *step->text);
}

TEST(MapDataFile, StepTypeMustMatchItsRecord) {
    EventItemTag tag;
    tag.type = EventType::TAG;
    EXPECT_TRUE(EventItemTypeMatches(tag));
    // The record and its type field can be set independently, and this is the mismatch the check
    // is for: a tag record that claims to be a jump to a tag.
    tag.type = EventType::GOTO_TAG;
    EXPECT_FALSE(EventItemTypeMatches(tag));
    EventItemBase plain;
    // The base record does not match a type that has a record of its own.
    plain.type = EventType::NOTES;
    EXPECT_FALSE(EventItemTypeMatches(plain));
    // The record's name cannot be derived from the name of the type, as this pair shows, so the
    // mapping has to be kept explicitly.
    EXPECT_EQ(EventItemRecordName(EventType::CONDITION_BRANCH_MORE), "EventItemConditionSwitch");
    // NONE has no record, which is reported as an empty name.
    EXPECT_EQ(EventItemRecordName(EventType::NONE), "");
}

}  // namespace
