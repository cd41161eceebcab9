#pragma once
// The bag tab page: 20 prop slots filled with the props held (in the player's order), the first
// one framed and described in the information panel; tapping a slot describes its prop.
#include <string>
#include <vector>

#include "ui/BaseDialog.h"

class PropItem;

class BagDialog : public BaseDialog {
public:
    static constexpr int SLOT_COUNT = 20;

    void Awake() override;
    void Start() override;

    void InitBag();
    void ShowPropInfo(const std::string& propId);
    void PropClickedCallback(const std::string& propId);

    const std::vector<PropItem*>& Slots() const { return mSlots; }

private:
    void SetInfoShown(bool shown);

    platform::ui::Node* mPropRoot = nullptr;
    platform::ui::Node* mPropItem = nullptr;
    platform::ui::Node* propIcon = nullptr;
    platform::ui::Node* propTittle = nullptr;
    platform::ui::Node* propDes = nullptr;
    // The hint shown instead of the information panel while the bag is empty.
    platform::ui::Node* mEmptyText = nullptr;
    std::vector<PropItem*> mSlots;
};
