#pragma once
// A static table stored as a map by its `id` column, where a repeated id fails the load.
#include <initializer_list>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/StaticTableLoader.h"

// Hashes a key given as any kind of string, so that a look-up by a literal copies nothing.
struct StaticKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

template <typename Record>
class StaticKeyedTable {
public:
    using Table = std::unordered_map<std::string, Record, StaticKeyHash, std::equal_to<>>;

    void Clear() { mTable.clear(); }
    const Table& GetAllData() const { return mTable; }

protected:
    // build(loader, row) makes the record of one CSV row; its id is the key.
    template <typename Build>
    bool LoadKeyed(const std::string& tableName, std::initializer_list<const char*> columns, Build build) {
        Clear();
        StaticTableLoader loader;
        if (!loader.Open(tableName, columns)) return false;
        for (int i = 0; i < loader.RowCount() && !loader.Failed(); ++i) {
            Record record = build(loader, i);
            if (loader.Failed()) break;
            std::string key = record.id;
            loader.AddUnique(mTable, key, key, std::move(record));
        }
        if (loader.Failed()) Clear();
        return !loader.Failed();
    }

    const Record* Find(std::string_view id) const {
        auto it = mTable.find(id);
        return it == mTable.end() ? nullptr : &it->second;
    }

    Table mTable;
};
