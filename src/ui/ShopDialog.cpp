/*
 * Fills a container node with one template clone per shop row and hands each clone its row. Awake
 * has to find both widgets before Start builds the list.
 */
#include "ui/ShopDialog.h"

#include "data/StaticDataInterface.h"
#include "platform/ui/Node.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"
#include "ui/ShopItem.h"
#include "ui/Widgets.h"

void ShopDialog::Awake() {
    mProductRoot = PropertyNode("mProductRoot");
    mProductPrefab = PropertyNode("mProductPrefab");
}

void ShopDialog::Start() { InitShop(); }

void ShopDialog::InitShop() {
    // Without its container or template the shop stays empty, but the close button still works.
    if (!mProductRoot || !mProductPrefab) return;
    int index = 0;
    for (const auto& row : StaticDataInterface::ShopInfo().GetAllData()) {
        platform::ui::Node* product = mProductRoot->AddChild(mProductPrefab->Clone());
        product->scale = {1, 1};
        // The index advances with each row, so the cells fill without gaps.
        product->localPosition = GridCellPosition(mProductRoot->size, mProductPrefab->size, index++);
        product->Show();
        if (auto* item = product->GetBehaviour<ShopItem>()) item->InitShopItem(row);
    }
}

void ShopDialog::ButtonEvent(const std::string& parameter) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
    if (parameter == "Close") DialogManager::GetInstance().DestroyDialog(this, false);
}
