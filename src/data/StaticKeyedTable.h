#pragma once
// Static tables indexed by a unique key, where a repeated key fails the load: stored as a map by
// the `id` column, or kept in file order with an index for tables that are walked in that order.
#include <initializer_list>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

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
        bool ok = loader.Open(tableName, columns) && loader.ReadRows(build, [&](Record record) {
            std::string key = record.id;
            loader.AddUnique(mTable, key, key, std::move(record));
        });
        if (!ok) Clear();
        return ok;
    }

    const Record* Find(std::string_view id) const {
        auto it = mTable.find(id);
        return it == mTable.end() ? nullptr : &it->second;
    }

    Table mTable;
};

template <typename Key, typename Record>
class StaticOrderedTable {
public:
    void Clear() {
        mRows.clear();
        mIndex.clear();
    }
    // Every row, in file order.
    const std::vector<Record>& GetAllData() const { return mRows; }

protected:
    // build(loader, row) makes the record of one CSV row; keyOf(record) is its key.
    template <typename Build, typename KeyOf>
    bool LoadOrdered(const std::string& tableName, std::initializer_list<const char*> columns, Build build, KeyOf keyOf) {
        Clear();
        StaticTableLoader loader;
        bool ok = loader.Open(tableName, columns) && loader.ReadRows(build, [&](Record record) {
            Key key = keyOf(record);
            if (loader.AddUnique(mIndex, key, KeyText(key), mRows.size())) mRows.push_back(std::move(record));
        });
        if (!ok) Clear();
        return ok;
    }

    const Record* Find(const Key& key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mRows[it->second];
    }

    std::vector<Record> mRows;

private:
    static std::string KeyText(const Key& key) {
        if constexpr (std::is_same_v<Key, std::string>) return key;
        else return std::to_string(key);
    }

    std::unordered_map<Key, size_t> mIndex;
};
