// The .prefab template format, and a sweep over every template of the game.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTemplate.h"

using platform::ui::Node;
using platform::ui::Text;
using platform::ui::UiTemplate;

namespace {

TEST(UiTemplate, ReadsNodesAndComponents) {
    auto prefab = UiTemplate::Parse("t", R"(<prefab><node name="Root" w="720" h="1280" stretch="true">
        <behaviour name="Thing" target="Panel/Label" list="a;b"/>
        <node name="Panel" x="-10.5" y="20" scale="2" alpha="0.5" active="false" clip="true">
          <image sprite="Assets/UI/Image/panel.png" color="#ff000080" fill="horizontal" fillAmount="0.25"/>
          <node name="Label" w="100" h="40"><text size="30" color="red" align="left" valign="top" wrap="false">金币</text></node>
          <node name="Btn" raycast="true"><button parameter="ok"/></node>
        </node></node></prefab>)");
    ASSERT_NE(prefab, nullptr);
    std::shared_ptr<Node> root = prefab->Instantiate();
    ASSERT_EQ(root->BehaviourSpecs().size(), 1u);
    EXPECT_EQ(root->BehaviourSpecs()[0].name, "Thing");
    EXPECT_EQ(root->BehaviourSpecs()[0].properties[1], (std::pair<std::string, std::string>{"list", "a;b"}));
    Node* panel = root->Find("Panel");
    EXPECT_EQ(panel->localPosition, (platform::ui::Vec2{-10.5f, 20}));
    EXPECT_EQ(panel->scale, (platform::ui::Vec2{2, 2}));
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(panel->clipChildren);
    EXPECT_EQ(panel->GetImage()->fillMethod, platform::ui::FillMethod::Horizontal);
    EXPECT_EQ(panel->GetImage()->color.a, 0x80);
    const auto* text = root->Find("Panel/Label")->GetText();
    EXPECT_EQ(text->GetText(), "金币");
    EXPECT_EQ(text->fontSize, 30);
    EXPECT_EQ(text->align, platform::ui::HAlign::Left);
    EXPECT_FALSE(text->wrap);
    EXPECT_EQ(root->Find("Panel/Btn")->GetButton()->parameter, "ok");
    // Every instance is its own copy.
    EXPECT_NE(prefab->Instantiate().get(), root.get());
}

TEST(UiTemplate, RejectsWhatIsNotATemplate) {
    EXPECT_EQ(UiTemplate::Parse("bad", "<prefab><node>"), nullptr);
    EXPECT_EQ(UiTemplate::Parse("empty", "<prefab/>"), nullptr);
    EXPECT_EQ(UiTemplate::Parse("other", "<nodes><node/></nodes>"), nullptr);
    // A bad value is reported and left at its default; the template still loads.
    auto lenient = UiTemplate::Parse("lenient", R"(<prefab><node x="abc" w="10"><text color="nope">t</text></node></prefab>)");
    ASSERT_NE(lenient, nullptr);
    EXPECT_EQ(lenient->Prototype().localPosition.x, 0);
    EXPECT_EQ(lenient->Prototype().size.x, 10);
}

// Nodes nested beyond any screen's need are refused instead of overflowing the stack when the
// tree is read, cloned or drawn; nesting up to the limit loads.
TEST(UiTemplate, DeepNestingIsRefusedNotACrash) {
    auto nested = [](size_t levels) {
        std::string xml = "<prefab>";
        for (size_t i = 0; i < levels; ++i) xml += "<node name=\"n\">";
        for (size_t i = 0; i < levels; ++i) xml += "</node>";
        return xml + "</prefab>";
    };
    EXPECT_EQ(UiTemplate::Parse("deep", nested(30000)), nullptr);
    auto atLimit = UiTemplate::Parse("limit", nested(UiTemplate::kMaxNodeDepth));
    ASSERT_NE(atLimit, nullptr);
    EXPECT_NE(atLimit->Instantiate(), nullptr);
    EXPECT_EQ(UiTemplate::Parse("beyond", nested(UiTemplate::kMaxNodeDepth + 1)), nullptr);
}

// Found by fuzzing: a font size beyond any int, and numbers that are no finite values, are
// reported and leave the defaults.
TEST(UiTemplate, NumbersOutOfRangeKeepTheirDefaults) {
    auto prefab = UiTemplate::Parse("numbers", R"(<prefab><node x="inf" w="nan" h="12"><text size="888888888888">t</text></node></prefab>)");
    ASSERT_NE(prefab, nullptr);
    const Node& node = prefab->Prototype();
    EXPECT_EQ(node.localPosition.x, 0);
    EXPECT_EQ(node.size.x, 0);
    EXPECT_EQ(node.size.y, 12);
    ASSERT_NE(node.GetText(), nullptr);
    EXPECT_EQ(node.GetText()->fontSize, Text().fontSize);
}

// Every property of a behaviour that names nodes points at nodes that exist.
void CheckPaths(const Node& node, const std::string& file) {
    for (const auto& spec : node.BehaviourSpecs())
        for (const auto& [key, value] : spec.properties) {
            if (key == "progressBarWidth" || key == "anim" || key == "clip" || key == "times") continue;
            size_t start = 0;
            while (start <= value.size()) {
                size_t end = value.find(';', start);
                std::string path = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
                EXPECT_NE(node.Find(path), nullptr) << file << ": " << spec.name << "." << key << " = " << path;
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
    for (const auto& child : node.Children()) CheckPaths(*child, file);
}

TEST(UiTemplate, EveryGameTemplateLoadsAndItsWidgetPathsResolve) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TAPMARCH_SOURCE_DIR) + "/assets/Assets/UI/Prefab")) {
        std::string file = entry.path().filename().string();
        auto xml = platform::FileSystem::GetInstance().ReadFile(entry.path().string());
        ASSERT_TRUE(xml.has_value()) << file;
        auto prefab = UiTemplate::Parse(file, *xml);
        ASSERT_NE(prefab, nullptr) << file;
        // A dialog template is driven by the behaviour named like the file.
        std::string stem = file.substr(0, file.find('.'));
        bool named = false;
        for (const auto& spec : prefab->Prototype().BehaviourSpecs()) named |= spec.name == stem;
        EXPECT_TRUE(named) << file << " has no behaviour " << stem;
        CheckPaths(prefab->Prototype(), file);
        ++count;
    }
    EXPECT_GE(count, 7);
}

}  // namespace
