/*
 * Fills the buff table from the "Buff" CSV through the base class's LoadKeyed, which calls the
 * lambda to build each row and stores it under its id. Loading again replaces the old rows, and a
 * failed load leaves the table empty.
 */
#include "data/StaticBuff.h"

bool StaticBuff::Load() {
    return LoadKeyed("Buff",
                     {"id", "remark", "name", "describe", "continueTime", "resetType", "getPropertyTypes",
                      "getPropertyNumbers"},
                     [](StaticTableLoader& table, int i) {
                         // Values are passed by position, so their order must follow the record's
                         // fields; two swapped texts would still compile.
                         return StaticData::Static_Buff_t{table.Text(i, "id"),
                                                          table.Text(i, "remark"),
                                                          table.Text(i, "name"),
                                                          table.Text(i, "describe"),
                                                          table.Int(i, "continueTime"),
                                                          table.Int(i, "resetType"),
                                                          table.Text(i, "getPropertyTypes"),
                                                          table.Text(i, "getPropertyNumbers")};
                     });
}
