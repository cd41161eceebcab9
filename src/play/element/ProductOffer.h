#pragma once
// What a stall sells and for what: the goods of one purchase, the price in a player property
// and/or a map parameter, and the stock. Texts and pictures are read when the stall is built.
#include <cstdint>
#include <string>

struct ElementDataProduct;

class ProductOffer {
public:
    ProductOffer() = default;
    // A prop missing from the prop table logs a warning and shows no picture or text for it.
    explicit ProductOffer(const ElementDataProduct& data);

    // What a purchase gives: picture path (empty: none) and text ("木材 + 5").
    const std::string& GetImagePath() const { return mGetImagePath; }
    const std::string& GetText() const { return mGetText; }
    // The price's property icon; empty when the stall asks no property.
    const std::string& SpendImagePath() const { return mSpendImagePath; }
    bool HasPropertyPrice() const;
    // " - 5 (1/3) ".
    std::string SpendText(int32_t curTapTimes) const;
    bool IsSoldOut(int32_t curTapTimes) const;
    // The player's property and the named map parameter cover the price.
    bool CanBuy() const;
    // Why a purchase is refused, for the player ("无法购买：金币不足，需要30，现有12"); empty when
    // it is not.
    std::string Shortfall() const;
    // Takes the price and gives the goods (a prop when one is named, otherwise the property).
    void Buy() const;

private:
    const ElementDataProduct* mData = nullptr;
    std::string mGetImagePath;
    std::string mGetText;
    std::string mSpendImagePath;
};
