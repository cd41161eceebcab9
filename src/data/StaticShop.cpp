/*
 * Reads the shop goods through LoadOrdered, whose last argument takes the key from row.id. An
 * empty price or count reads 0, while text that is no whole number fails the load.
 */
#include "data/StaticShop.h"

bool StaticShop::Load() {
    return LoadOrdered(
        "Shop", {"id", "icon", "productName", "describe", "price", "propId", "count"},
        [](StaticTableLoader& table, int i) {
            return StaticData::Static_Shop_t{table.Text(i, "id"),       table.Text(i, "icon"),  table.Text(i, "productName"),
                                             table.Text(i, "describe"), table.Int(i, "price"),  table.Text(i, "propId"),
                                             table.Int(i, "count")};
        },
        [](const StaticData::Static_Shop_t& row) { return row.id; });
}
