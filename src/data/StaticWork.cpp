/*
 * Reads the Worker table into records by id; an empty workerNum reads 0.
 */
#include "data/StaticWork.h"

bool StaticWork::Load() {
    return LoadKeyed("Worker", {"id", "describe", "workerNum"}, [](StaticTableLoader& table, int i) {
        return StaticData::Static_Worker_t{table.Text(i, "id"), table.Text(i, "describe"), table.Int(i, "workerNum")};
    });
}
