/*
 * Turns marked-up label text into runs of uniformly styled text. ParseRichText walks the UTF-8
 * bytes once, keeping a stack of styles: MatchTag recognises a tag, an accepted opening tag pushes
 * a changed copy of the current style, and its closing tag pops it. Whatever is not accepted as a
 * tag goes through the same path as ordinary characters. Limits are counted in UTF-16 units
 * although the text is UTF-8, so character lengths are read from the lead bytes.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace platform::ui {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// The colour names the game's texts use, with their usual values.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", {0, 255, 255, 255}},     {"black", {0, 0, 0, 255}},         {"blue", {0, 0, 255, 255}},
    {"brown", {165, 42, 42, 255}},    {"cyan", {0, 255, 255, 255}},      {"darkblue", {0, 0, 160, 255}},
    {"fuchsia", {255, 0, 255, 255}},  {"green", {0, 128, 0, 255}},       {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},   {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},
    {"magenta", {255, 0, 255, 255}},  {"maroon", {128, 0, 0, 255}},      {"navy", {0, 0, 128, 255}},
    {"olive", {128, 128, 0, 255}},    {"orange", {255, 165, 0, 255}},    {"purple", {128, 0, 128, 255}},
    {"red", {255, 0, 0, 255}},        {"silver", {192, 192, 192, 255}},  {"teal", {0, 128, 128, 255}},
    {"white", {255, 255, 255, 255}},
}};
constexpr Color kYellow{255, 255, 0, 255};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Leaves out untouched on failure, since the digits are checked before anything is written.
bool ParseHex(std::string_view hex, Color& out) {
    // Only the four forms below; a longer text must not run past the digits.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    int digits[8];
    for (size_t i = 0; i < hex.size(); ++i)
        if ((digits[i] = HexDigit(hex[i])) < 0) return false;
    if (hex.size() == 3 || hex.size() == 4) {
        // A single digit stands for itself doubled, and d * 16 + d is d * 17: "f80" gives 15 * 17
        // = 255, 8 * 17 = 136 and 0, with alpha 255.
        out.r = static_cast<uint8_t>(digits[0] * 17);
        out.g = static_cast<uint8_t>(digits[1] * 17);
        out.b = static_cast<uint8_t>(digits[2] * 17);
        out.a = hex.size() == 4 ? static_cast<uint8_t>(digits[3] * 17) : 255;
        return true;
    }
    if (hex.size() == 6 || hex.size() == 8) {
        out.r = static_cast<uint8_t>(digits[0] * 16 + digits[1]);
        out.g = static_cast<uint8_t>(digits[2] * 16 + digits[3]);
        out.b = static_cast<uint8_t>(digits[4] * 16 + digits[5]);
        out.a = hex.size() == 8 ? static_cast<uint8_t>(digits[6] * 16 + digits[7]) : 255;
        return true;
    }
    return false;
}

// Judges by the lead byte's high bits: 0xC3 >> 5 is 6, so two bytes. The bytes that follow are not
// examined, so callers must allow for a sequence cut off by the end of the text.
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts as one character
}

struct Style {
    Color color;
    int size;
    bool bold, italic;
    // Decides whether a new piece can join the last run, so a field added to Style has to be
    // compared here too.
    bool operator==(const Style& o) const {
        return color.r == o.color.r && color.g == o.color.g && color.b == o.color.b && color.a == o.color.a &&
               size == o.size && bold == o.bold && italic == o.italic;
    }
};

enum class TagKind { Color, Size, Bold, Italic };

// Recognises a tag at text[pos] ('<'); on success fills kind/closing/value and the tag length.
bool MatchTag(std::string_view text, size_t pos, TagKind& kind, bool& closing, std::string_view& value, size_t& length) {
    // The tag ends at the first '>' even inside quotes. For <color="red"> the body is color="red",
    // which splits into the name color and the value red.
    size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return false;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    closing = !body.empty() && body[0] == '/';
    if (closing) body.remove_prefix(1);
    std::string_view name = body, arg;
    size_t eq = body.find('=');
    if (eq != std::string_view::npos) {
        name = body.substr(0, eq);
        arg = body.substr(eq + 1);
        // Quotes are removed only as a matching pair; the size check stops a lone quote from
        // counting as both ends.
        if (arg.size() >= 2 && (arg.front() == '"' || arg.front() == '\'') && arg.back() == arg.front())
            arg = arg.substr(1, arg.size() - 2);
    }
    if (name == "color") kind = TagKind::Color;
    else if (name == "size") kind = TagKind::Size;
    else if (name == "b") kind = TagKind::Bold;
    else if (name == "i") kind = TagKind::Italic;
    else return false;
    bool needsArg = kind == TagKind::Color || kind == TagKind::Size;
    // A closing tag may not carry '=', colour and size must have it when opening, and bold and
    // italic must not: </color=red>, <size> and <b=1> are all refused.
    if (closing ? eq != std::string_view::npos : needsArg != (eq != std::string_view::npos)) return false;
    value = arg;
    length = end - pos + 1;
    return true;
}

}  // namespace

// Names must match exactly, in lower case. out keeps its old value when the result is false.
bool ParseColor(std::string_view value, Color& out) {
    if (!value.empty() && value[0] == '#') return ParseHex(value.substr(1), out);
    if (value == "yellow") {
        out = kYellow;
        return true;
    }
    for (const NamedColor& named : kNamedColors)
        if (named.name == value) {
            out = named.color;
            return true;
        }
    return false;
}

// Four-byte sequences lie outside the basic plane and need a surrogate pair: "a", "é" and an emoji
// count 1 + 1 + 2 = 4. A sequence cut short at the end still counts, and stepping past the size
// ends the loop.
int Utf16Length(std::string_view utf8) {
    int units = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize, bool richText, int maxUnits) {
    std::vector<TextRun> runs;
    // Holds the base style plus one entry per open tag, so it is one longer than openTags and
    // back() is valid even with no tag open.
    std::vector<Style> stack{{baseColor, baseSize, false, false}};
    std::vector<TagKind> openTags;
    int units = 0;
    // Runs are created here, when a character arrives, so a tag pair with nothing inside leaves no
    // empty run.
    auto append = [&](std::string_view piece) {
        const Style& style = stack.back();
        if (runs.empty() || !(Style{runs.back().color, runs.back().size, runs.back().bold, runs.back().italic} == style))
            runs.push_back({std::string(), style.color, style.size, style.bold, style.italic});
        runs.back().text.append(piece);
    };
    size_t i = 0;
    while (i < text.size()) {
        if (maxUnits >= 0 && units >= maxUnits) break;
        if (richText && text[i] == '<') {
            TagKind kind;
            bool closing;
            std::string_view value;
            size_t length;
            if (MatchTag(text, i, kind, closing, value, length)) {
                bool applied = false;
                if (closing) {
                    // Only the innermost open tag can be closed. In <b><i>x</b> the </b> meets an
                    // open italic, so it stays as text and the style remains bold italic.
                    if (!openTags.empty() && openTags.back() == kind) {
                        openTags.pop_back();
                        stack.pop_back();
                        applied = true;
                    }
                } else {
                    Style next = stack.back();
                    switch (kind) {
                        case TagKind::Color: applied = ParseColor(value, next.color); break;
                        case TagKind::Size: {
                            char* endPtr = nullptr;
                            // strtol needs a terminated string, which a string_view does not
                            // promise. The end pointer check refuses "30px", and sizes outside 1
                            // to 999 are refused as well.
                            std::string number(value);
                            long size = std::strtol(number.c_str(), &endPtr, 10);
                            applied = !number.empty() && *endPtr == '\0' && size > 0 && size < 1000;
                            if (applied) next.size = static_cast<int>(size);
                            break;
                        }
                        case TagKind::Bold: next.bold = applied = true; break;
                        case TagKind::Italic: next.italic = applied = true; break;
                    }
                    if (applied) {
                        stack.push_back(next);
                        openTags.push_back(kind);
                    }
                }
                if (applied) {
                    i += length;
                    continue;
                }
            }
        }
        // A refused tag arrives here too: its '<' is added as one character and the rest follows
        // in later rounds.
        size_t len = Utf8SequenceLength(static_cast<unsigned char>(text[i]));
        // A sequence cut short by the end of the text is trimmed to the bytes that are left.
        if (i + len > text.size()) len = text.size() - i;
        int pieceUnits = len == 4 ? 2 : 1;
        // A surrogate pair is not split: with maxUnits 3 and 2 units used, a four-byte character
        // would reach 4, so the text ends before it.
        if (maxUnits >= 0 && units + pieceUnits > maxUnits) break;
        append(text.substr(i, len));
        units += pieceUnits;
        i += len;
    }
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    // The base colour and size are placeholders, as only the text of the runs is kept.
    for (const TextRun& run : ParseRichText(text, Color{}, 1, true)) plain += run.text;
    return plain;
}

}  // namespace platform::ui
