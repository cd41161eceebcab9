/*
 * Runs a stall whose offer, price and stock rules live in mOffer. InitElement lays out two rows,
 * one for what is given and one for the price, and fills them from the offer. OnTap tests whether
 * the player can pay; OnVaildTap then takes the purchase through without testing again, so it
 * relies on OnTap having agreed. The number sold is the saved tap count, which UpdateProductCount
 * turns into the price text and the sold-out check.
 */
#include "play/element/ElementControllerProduct.h"

#include "platform/ui/Node.h"
#include "play/PlayViews.h"
#include "play/element/ElementView.h"

namespace {

using platform::ui::SetLabel;

// What a shown label says; a hidden one says nothing.
std::string Label(const platform::ui::Node* node) { return node && node->ActiveSelf() ? platform::ui::LabelText(node) : std::string(); }

// An empty path changes nothing, not even visibility, so callers hide the node first and it
// reappears only when there is a picture.
void ShowPath(platform::ui::Node* node, const std::string& path) {
    if (!node || path.empty()) return;
    PlayViews::SetSprite(node->AddImage(), path);
    node->Show();
}

// The row holding a label and its icon; hidden or shown with them.
platform::ui::Node* Row(platform::ui::Node* label) { return label ? label->Parent() : nullptr; }

}  // namespace

void ElementControllerProduct::Awake() {
    ElementControllerBase::Awake();
    getImage = PropertyNode("getImage");
    getText = PropertyNode("getText");
    spnedImage = PropertyNode("spnedImage");
    spendText = PropertyNode("spendText");
}

void ElementControllerProduct::InitElement(std::shared_ptr<const ElementDataBase> data) {
    elementData = std::dynamic_pointer_cast<const ElementDataProduct>(data);
    if (!elementData) elementData = std::make_shared<ElementDataProduct>();
    ElementControllerBase::InitElement(std::move(data));
    if (platform::ui::Node* view = GetNode()) {
        ElementView::LayoutName(view, mNameText, GetElementData().isTextCenter);
        ElementView::LayoutRow(Row(getText), getImage, getText, view->size.x);
        ElementView::LayoutRow(Row(spendText), spnedImage, spendText, view->size.x);
        ElementView::PinTop(Row(getText), view->size, 20);  // below the awning
        // Puts the price row under the other one with a gap of 2: a row at height 30 that is 18
        // tall places it at 10. This needs the PinTop result above.
        if (platform::ui::Node* row = Row(getText); row && Row(spendText))
            Row(spendText)->localPosition.y = row->localPosition.y - row->size.y - 2;
    }
    mOffer = ProductOffer(*elementData);

    SetLabel(getText, mOffer.GetText());
    if (getImage) getImage->Hide();
    ShowPath(getImage, mOffer.GetImagePath());
    if (Row(getText)) Row(getText)->SetActive(IsElementActive() && !mOffer.GetText().empty());

    if (spendText) spendText->Hide();
    if (spnedImage) spnedImage->Hide();
    // The price row depends on a property price alone; a stall paid only with a map parameter
    // shows no price row.
    if (Row(spendText)) Row(spendText)->SetActive(IsElementActive() && mOffer.HasPropertyPrice());
    if (mOffer.HasPropertyPrice()) {
        ShowPath(spnedImage, mOffer.SpendImagePath());
        if (spendText) spendText->Show();
        UpdateProductCount();
    }
}

// Called from InitElement too when there is a property price, so a stall whose saved count already
// exhausts the stock is reported dead again on loading.
void ElementControllerProduct::UpdateProductCount() {
    int32_t sold = GetRuntimeData() ? GetRuntimeData()->mCurTapTimes() : 0;
    SetLabel(spendText, mOffer.SpendText(sold));
    if (mOffer.IsSoldOut(sold)) OnDead(false);
}

// A tap the player cannot pay for ends here with a message naming the shortfall; returning false
// keeps it from becoming a valid tap.
bool ElementControllerProduct::OnTap() {
    if (!ElementControllerBase::OnTap()) return false;
    if (mOffer.CanBuy()) return true;
    Tell(mOffer.Shortfall());
    return false;
}

void ElementControllerProduct::OnVaildTap() {
    if (!IsElementActive()) return;
    ElementControllerBase::OnVaildTap();
    mOffer.Buy();
    // Comes after the base call, since the text and the sold-out check are worked out from the tap
    // count.
    UpdateProductCount();
}

void ElementControllerProduct::FillAutomationState(platform::Json& state) const {
    ElementControllerBase::FillAutomationState(state);
    int32_t sold = GetRuntimeData() ? GetRuntimeData()->mCurTapTimes() : 0;
    state["sold"] = sold;
    state["product_count"] = elementData ? elementData->productCount : 0;
    // Items left; null for a stall whose count is never reached (it never sells out).
    if (elementData && elementData->productCount >= sold)
        state["stock"] = elementData->productCount - sold;
    else
        state["stock"] = nullptr;
    state["get_text"] = Label(getText);
    state["spend_text"] = Label(spendText);
}
