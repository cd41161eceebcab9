// The colour markup of labels.
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

using platform::Color;
using platform::ui::ParseRichText;
using platform::ui::TextRun;

namespace {

// Checks how label markup is split into runs of one style, by writing the runs as a single string
// that can be compared with a literal. Each run becomes its colour as eight hex digits, its size
// and its style letters in brackets, followed by its text, so a wrong split shows up as well as a
// wrong style. No runs at all give an empty string.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& run : runs) {
        char style[64];
        // A bold red run of size 24 gives "[ff0000ff 24b]", far below the 64 bytes of the buffer.
        std::snprintf(style, sizeof style, "[%02x%02x%02x%02x %d%s%s]", run.color.r, run.color.g, run.color.b, run.color.a,
                      run.size, run.bold ? "b" : "", run.italic ? "i" : "");
        out += style + run.text;
    }
    return out;
}

TEST(UiRichText, ParsesTheMarkupOfTheGame) {
    const Color white{255, 255, 255, 255};
    struct Case {
        const char* text;
        const char* runs;
    };
    // A closing tag brings back the style outside it, so the "c" after the blue "b" is red again.
    // In "#f00" each digit counts twice, and a colour without alpha digits is opaque.
    const Case cases[] = {
        {"金币", "[ffffffff 24]金币"},
        {"获得<color=red>100</color>金币", "[ffffffff 24]获得[ff0000ff 24]100[ffffffff 24]金币"},
        {"<color=#00ff00>绿</color>", "[00ff00ff 24]绿"},
        {"<color=#f00>r</color>", "[ff0000ff 24]r"},
        {"<color=#11223344>a</color>", "[11223344 24]a"},
        {"<color=\"yellow\">警告</color>", "[ffff00ff 24]警告"},
        {"<color=red>a<color=blue>b</color>c</color>", "[ff0000ff 24]a[0000ffff 24]b[ff0000ff 24]c"},
        {"<size=40>大</size>小", "[ffffffff 40]大[ffffffff 24]小"},
        {"<b>粗</b><i>斜</i>", "[ffffffff 24b]粗[ffffffff 24i]斜"},
        // What is not markup stays text.
        {"a<b", "[ffffffff 24]a<b"},
        {"<color=nosuch>x</color>", "[ffffffff 24]<color=nosuch>x</color>"},
        // Found by fuzzing: more hex digits than any colour form wrote past the digit buffer.
        {"<color=#1234567890abcdef1234>x</color>", "[ffffffff 24]<color=#1234567890abcdef1234>x</color>"},
        {"<color=#12345>x</color>", "[ffffffff 24]<color=#12345>x</color>"},
        {"x</color>", "[ffffffff 24]x</color>"},
        {"<u>x</u>", "[ffffffff 24]<u>x</u>"},
        {"<color=red>open", "[ff0000ff 24]open"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.text, white, 24, true)), c.runs) << c.text;
    // With the last argument false the tags are not read and come out as plain text.
    EXPECT_EQ(Describe(ParseRichText("<color=red>x</color>", white, 24, false)), "[ffffffff 24]<color=red>x</color>");
}

TEST(UiRichText, RevealCountsVisibleUtf16UnitsOnly) {
    const Color white{255, 255, 255, 255};
    // The two Chinese characters use two of the three units and the "1" uses the third; the tag
    // between them costs nothing.
    EXPECT_EQ(Describe(ParseRichText("获得<color=red>100</color>金币", white, 24, true, 3)), "[ffffffff 24]获得[ff0000ff 24]1");
    EXPECT_EQ(Describe(ParseRichText("ab", white, 24, true, 0)), "");
    EXPECT_EQ(platform::ui::Utf16Length("a金😀"), 4);  // the emoji is a surrogate pair
    EXPECT_EQ(platform::ui::StripRichText("<color=red>红</color>色<b>!</b>"), "红色!");
}

}  // namespace
