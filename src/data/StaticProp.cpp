/*
 * Reads the prop table into records keyed by id; an empty type reads 0, other non-numeric text
 * fails the load.
 */
#include "data/StaticProp.h"

bool StaticProp::Load() {
    return LoadKeyed("Prop", {"id", "name", "describe", "imageId", "type"}, [](StaticTableLoader& table, int i) {
        return StaticData::Static_Prop_t{table.Text(i, "id"), table.Text(i, "name"), table.Text(i, "describe"),
                                         table.Text(i, "imageId"), table.Int(i, "type")};
    });
}
