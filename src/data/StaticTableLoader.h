#pragma once
// The common part of loading one static table: read the CSV text through the resource loader,
// check the columns, and read typed fields. Any failure is logged as an error naming the table
// and makes the load fail, which stops the start-up at the static-table step.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "data/CSVReader.h"

class StaticTableLoader {
public:
    // Reads STATIC_DATA_ROOT + tableName + ".csv". A missing file gives an empty table (the
    // resource loader has warned); a malformed text or a missing column makes Open false.
    bool Open(const std::string& tableName, std::initializer_list<const char*> columns);

    int RowCount() const { return mReader.GetRowCount(); }
    const std::string& Text(int row, const std::string& column) const;
    // An empty field reads 0; anything else that is not a number fails the load.
    int32_t Int(int row, const std::string& column);
    float Float(int row, const std::string& column);

    // Builds each row's record with build(loader, row) and hands it to add(record), stopping at
    // the first failure. True when every row was read.
    template <typename Build, typename Add>
    bool ReadRows(Build build, Add add) {
        for (int i = 0; i < RowCount() && !mFailed; ++i) {
            auto record = build(*this, i);
            if (mFailed) break;
            add(std::move(record));
        }
        return !mFailed;
    }

    // Adds record under key unless the key is taken, which fails the load.
    template <typename Table, typename Record>
    bool AddUnique(Table& table, const typename Table::key_type& key, const std::string& keyText, Record&& record) {
        if (!table.emplace(key, std::forward<Record>(record)).second) return Fail("键重复: " + keyText);
        return true;
    }

    // Logs the failure with its reason; returns false so callers can return it.
    bool Fail(const std::string& reason);
    bool Failed() const { return mFailed; }
    // Logs a warning naming the table: a row the table can do without is bad.
    void Warn(const std::string& reason) const;

private:
    std::string mPath;
    CSVReader mReader;
    bool mFailed = false;
};

// Strict decimal parsing of table fields: the whole text must be the number.
bool ParseTableInt(std::string_view text, int32_t& value);
bool ParseTableFloat(std::string_view text, float& value);
