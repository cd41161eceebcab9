#pragma once
// The texts a character or a passage says in turn in its speech bubble: the non-empty ones of
// its three text ids, in order, one per valid tap.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ElementControllerBase;

class BubbleTexts {
public:
    BubbleTexts() = default;
    BubbleTexts(const std::optional<std::string>& textId1, const std::optional<std::string>& textId2,
                const std::optional<std::string>& textId3);

    bool Empty() const { return mTextIds.empty(); }
    // The text id for a tap count: the first before any tap, then (taps - 1) mod count.
    // Empty when there are no texts.
    const std::string& For(int32_t curTapTimes) const;
    // Says the text for the element's tap count in a speech bubble over it (nothing without texts).
    void Say(const ElementControllerBase& element) const;

private:
    std::vector<std::string> mTextIds;
};
