// Text rendering with the CJK font: glyphs for every text of the templates, real pixels, the
// per-label cache, wrapping.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/Node.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiTemplate.h"
#include "ui_Headless.h"

using platform::ui::Node;

namespace {

// Checks text from the font up to the screen: that glyphs exist for the texts in use, that labels
// draw the right pixels without rendering again needlessly, and that lines break where they
// should. The drawing tests put a label under a UiRoot, render it with the shared headless
// renderer and read pixels or the label's render count. The wrapping tests skip the tree and pass
// parsed runs straight to LayoutText. This function gathers a tree's label texts without their
// markup, parents before children.
void CollectTexts(const Node& node, std::vector<std::string>& out) {
    if (const auto* text = node.GetText()) out.push_back(platform::ui::StripRichText(text->GetText()));
    for (const auto& child : node.Children()) CollectTexts(*child, out);
}

TEST(UiText, FontHasAGlyphForEveryTemplateText) {
    uitest::Headless();
    auto& fonts = platform::ui::FontCache::GetInstance();
    // Stops here when the font lacks even this character, instead of failing once for nearly every
    // Chinese character below.
    ASSERT_TRUE(fonts.HasGlyph(U'金')) << "no CJK font";
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(uitest::AssetsRoot() + "/Assets/UI/Prefab")) {
        auto xml = platform::FileSystem::GetInstance().ReadFile(entry.path().string());
        auto prefab = platform::ui::UiTemplate::Parse(entry.path().filename().string(), *xml);
        ASSERT_NE(prefab, nullptr) << entry.path();
        CollectTexts(prefab->Prototype(), texts);
    }
    // The texts of the game's data: tables, maps and common events.
    for (const char* dir : {"/Assets/Game/Csv", "/Assets/Game/MapData", "/Assets/Game/CommonEvent"}) {
        // The recursive iterator throws on a directory that does not exist, so an absent one is
        // skipped.
        if (!std::filesystem::is_directory(uitest::AssetsRoot() + dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(uitest::AssetsRoot() + dir))
            if (entry.is_regular_file()) texts.push_back(*platform::FileSystem::GetInstance().ReadFile(entry.path().string()));
    }
    texts.push_back("确定要删档吗？是否回到主城？随后续主线剧情开放金币不足购买成功未找到图片：道具被点击");
    // Guards against a pass that checked next to nothing because the directories held no texts.
    ASSERT_GT(texts.size(), 20u);
    for (const std::string& text : texts) {
        for (size_t i = 0; i < text.size();) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            uint32_t cp = c;
            // The first byte of a UTF-8 character tells its length: E9 87 91 starts with E9, which
            // lies between E0 and F0, so it takes three bytes.
            size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            // Drops the length bits of the first byte; the loop below then adds six bits from each
            // following byte. For E9 87 91 the mask is 0F, leaving 9, then 247, then 91D1 in hex,
            // which is 金.
            if (len > 1) cp = c & (0xFF >> (len + 1));
            for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            i += len;
            if (cp < 0x20 || cp == ' ' || cp == 0xFEFF) continue;  // control characters, byte-order mark
            EXPECT_TRUE(fonts.HasGlyph(cp)) << "no glyph U+" << std::hex << cp << " in \"" << text << "\"";
        }
    }
}

TEST(UiText, ChineseLabelDrawsColouredPixelsAndIsCached) {
    auto& headless = uitest::Headless();
    platform::ui::UiRoot ui;
    auto node = Node::Create("Label");
    node->size = {400, 80};
    auto& text = node->AddText();
    text.fontSize = 40;
    text.SetText("<color=red>红色</color>文字");
    ui.Root().AddChild(node);

    // Clearing to black before each frame keeps pixels of an earlier one out of the counts.
    auto draw = [&] {
        headless.GetRenderer().Clear({0, 0, 0, 255});
        ui.Render(headless.GetRenderer());
    };
    draw();
    int red = 0, white = 0;
    // A 400 by 80 label centred on a 720 by 1280 screen starts at (720 - 400) / 2 = 160 and (1280
    // - 80) / 2 = 600.
    for (int y = 600; y < 680; ++y)
        for (int x = 160; x < 560; ++x) {
            platform::Color p = headless.Pixel(x, y);
            // The wide gap between the two limits leaves out the blended pixels at the glyph
            // edges.
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 100);
    EXPECT_EQ(text.renderCount, 1u);
    draw();
    node->localPosition = {10, 10};  // moving does not re-render the glyphs
    draw();
    EXPECT_EQ(text.renderCount, 1u);
    text.SetText("新的");
    draw();
    // The colour is a plain field with no setter to announce the change, so the next draw has to
    // notice it by itself.
    text.color = {0, 255, 0, 255};
    draw();
    // One rendering for the first text, one for the new text and one for the new colour. Drawing
    // between the two changes is what lets each be counted.
    EXPECT_EQ(text.renderCount, 3u);
}

TEST(UiText, ATranslucentColourIsAppliedOnce) {
    auto& headless = uitest::Headless();
    struct Case {
        const char* text;
        platform::Color color;
    };
    // Half-transparent white over black is mid grey, whether the label's colour or markup says so.
    for (const Case& c : {Case{"一", {255, 255, 255, 128}}, Case{"<color=#ffffff80>一</color>", {255, 255, 255, 255}}}) {
        platform::ui::UiRoot ui;
        auto node = Node::Create("Label");
        node->size = {400, 200};
        auto& text = node->AddText();
        // At this size the single stroke is thick enough to have pixels the glyph covers fully,
        // and those show the true blended value.
        text.fontSize = 160;
        text.color = c.color;
        text.SetText(c.text);
        ui.Root().AddChild(node);
        headless.GetRenderer().Clear({0, 0, 0, 255});
        ui.Render(headless.GetRenderer());
        int brightest = 0;
        for (int y = 540; y < 740; ++y)
            for (int x = 160; x < 560; ++x) brightest = std::max<int>(brightest, headless.Pixel(x, y).r);
        // Alpha 128 over black gives 255 * 128 / 255 = 128. Applied twice it would give about 64,
        // far outside the tolerance of 6.
        EXPECT_NEAR(brightest, 128, 6) << c.text;
    }
}

TEST(UiText, ALabelWithNothingToShowIsNotLaidOutAgainEveryFrame) {
    auto& headless = uitest::Headless();
    struct Case {
        const char* text;
        int visibleUnits;
    };
    // Empty, markup only, and a reveal that has not started: no picture, and none made per frame.
    for (const Case& c : {Case{"", -1}, Case{"<color=red></color>", -1}, Case{"文字", 0}}) {
        platform::ui::UiRoot ui;
        auto node = Node::Create("Label");
        node->size = {400, 80};
        auto& text = node->AddText();
        text.SetText(c.text);
        text.maxVisibleUnits = c.visibleUnits;
        ui.Root().AddChild(node);
        for (int frame = 0; frame < 3; ++frame) ui.Render(headless.GetRenderer());
        // The attempt that finds nothing to show counts as one rendering, and the two later frames
        // must not repeat it.
        EXPECT_EQ(text.renderCount, 1u) << c.text;
        // Lifts the reveal limit of the third case, which would otherwise keep the new text
        // hidden.
        text.maxVisibleUnits = -1;
        text.SetText("文字");
        ui.Render(headless.GetRenderer());
        ui.Render(headless.GetRenderer());
        EXPECT_EQ(text.renderCount, 2u) << c.text;
    }
}

TEST(UiText, WrapsAtTheWidthAndKeepsLatinWordsWhole) {
    uitest::Headless();
    const platform::Color white{255, 255, 255, 255};
    auto lines = platform::ui::LayoutText(platform::ui::ParseRichText("你部队的生命力，脱离战斗后会回复", white, 24, true), 24, true, 120);
    ASSERT_GT(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_LE(line.width, 120);
    auto words = platform::ui::LayoutText(platform::ui::ParseRichText("hello wonderful world", white, 24, true), 24, true, 150);
    ASSERT_GE(words.size(), 2u);
    // Any split at the spaces is accepted, since it depends on the font's widths. The exact
    // comparison also fails if a line keeps the space it was broken at.
    for (const auto& line : words) {
        std::string joined;
        for (const auto& segment : line.segments) joined += segment.text;
        EXPECT_TRUE(joined == "hello" || joined == "wonderful" || joined == "world" || joined == "hello wonderful" ||
                    joined == "wonderful world")
            << joined;
    }
    // Wrapping is off here, so only the newline can make the second line.
    auto breaks = platform::ui::LayoutText(platform::ui::ParseRichText("一\n二", white, 24, true), 24, false, 0);
    EXPECT_EQ(breaks.size(), 2u);
}

// Closing punctuation never begins a line: the character before it goes down with it.
TEST(UiText, ClosingPunctuationStaysWithTheTextBeforeIt) {
    uitest::Headless();
    const platform::Color white{255, 255, 255, 255};
    auto layout = [&](const std::string& text, int width) {
        std::vector<std::string> joined;
        for (const auto& line : platform::ui::LayoutText(platform::ui::ParseRichText(text, white, 24, true), 24, true, width)) {
            joined.emplace_back();
            for (const auto& segment : line.segments) joined.back() += segment.text;
        }
        return joined;
    };
    // The width is measured, not taken as 5 * 24, so the cases hold whatever the font's advance
    // is.
    const int five = platform::ui::LayoutText(platform::ui::ParseRichText("一二三四五", white, 24, true), 24, false, 0)[0].width;
    for (const char* mark : {"。", "，", "！", "？", "、", "）", "」", "》", "；", "：", "…", "!", "."}) {
        auto lines = layout(std::string("一二三四五") + mark, five);
        // The checks below index both lines, so a wrong count has to end the test here.
        ASSERT_EQ(lines.size(), 2u) << mark;
        EXPECT_EQ(lines[0], "一二三四") << mark;
        EXPECT_EQ(lines[1], std::string("五") + mark) << mark;
    }
    // Two closing marks in a row travel together; a line with room keeps them.
    EXPECT_EQ(layout("一二三四五。」", five), (std::vector<std::string>{"一二三四", "五。」"}));
    // The mark is only the fifth character here, so it fits and nothing moves down.
    EXPECT_EQ(layout("一二三四。", five), (std::vector<std::string>{"一二三四。"}));
}

TEST(UiText, ImageTakesItsSpritesNaturalSize) {
    uitest::Headless();
    // The sprite paths below are looked up under this root, so it must be set before a size is
    // asked for.
    platform::ui::UiAssets::GetInstance().UseLooseFiles(uitest::AssetsRoot());
    auto node = Node::Create("Icon");
    node->AddImage().SetSpritePath("Assets/UI/Image/button.png");
    ASSERT_TRUE(node->GetImage()->SetNativeSize(*node));
    EXPECT_EQ(node->size, (platform::ui::Vec2{200, 80}));
    node->GetImage()->SetSpritePath("Assets/UI/Image/none.png");
    // A sprite that cannot be found is reported by the return value.
    EXPECT_FALSE(node->GetImage()->SetNativeSize(*node));
}

}  // namespace
