#include "data/StaticShop.h"

#include "data/StaticTableLoader.h"

bool StaticShop::Load() {
    Clear();
    StaticTableLoader loader;
    if (!loader.Open("Shop", {"id", "icon", "productName", "describe", "price", "propId", "count"})) return false;
    for (int i = 0; i < loader.RowCount() && !loader.Failed(); ++i) {
        StaticData::Static_Shop_t row{loader.Text(i, "id"),       loader.Text(i, "icon"),  loader.Text(i, "productName"),
                                      loader.Text(i, "describe"), loader.Int(i, "price"),  loader.Text(i, "propId"),
                                      loader.Int(i, "count")};
        if (loader.Failed()) break;
        if (loader.AddUnique(mIndexById, row.id, row.id, mRows.size())) mRows.push_back(std::move(row));
    }
    if (loader.Failed()) Clear();
    return !loader.Failed();
}

void StaticShop::Clear() {
    mRows.clear();
    mIndexById.clear();
}

const StaticData::Static_Shop_t* StaticShop::GetData(const std::string& id) const {
    auto it = mIndexById.find(id);
    return it == mIndexById.end() ? nullptr : &mRows[it->second];
}
