#pragma once
// The rich-text markup of labels: <color=red>..</color> (named colours or #rgb, #rrggbb,
// #rrggbbaa), <size=30>..</size>, <b>..</b>, <i>..</i>, nested. A tag that is not one of these,
// or is malformed, stays in the text as written, and so does a closing tag without its opening.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Renderer.h"

namespace platform::ui {

struct TextRun {
    std::string text;
    Color color;
    int size = 0;
    bool bold = false;
    bool italic = false;
};

// The runs of text in order; neighbouring runs of one style are merged. With richText false the
// whole text is one run of the base style. maxUnits >= 0 keeps only the first maxUnits UTF-16
// units of visible text (markup does not count).
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize, bool richText,
                                   int maxUnits = -1);
// The text without its markup.
std::string StripRichText(std::string_view text);
// Length in UTF-16 code units (a character outside the basic plane counts 2).
int Utf16Length(std::string_view utf8);
bool ParseColor(std::string_view value, Color& out);

}  // namespace platform::ui
