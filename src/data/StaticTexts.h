#pragma once
// The translation table, keyed by the Chinese text itself: the data is written in Chinese and
// a text is translated by looking its Chinese form up. A table row cannot hold a line feed (the
// CSV reader has no quoting), so a row writes a line break as the two characters backslash, n,
// which GameCommonFunction::GetText turns into a line feed; map and event files hold real line
// feeds. Both spellings of a text find the same row.
#include <string>
#include <unordered_map>

#include "data/StaticRecords.h"

class StaticTexts {
public:
    using Table = std::unordered_map<std::string, StaticData::Static_texts_t>;

    StaticTexts();
    bool Load();
    void Clear() { mTable.clear(); }

    // tid (a Chinese text) in the current language; ZH returns tid without a lookup.
    std::string GetText(const std::string& tid) const;
    const StaticData::Static_texts_t* GetData(const std::string& zh) const;
    // Keyed by the Chinese text with its line breaks as line feeds; the rows keep ZH as written.
    const Table& GetAllData() const { return mTable; }

    // One of "ZH", "TW", "JP", "VN", "EN"; starts as the build's VERSION_LANGUARE.
    void SetLanguage(const std::string& language) { mLanguage = language; }
    const std::string& GetLanguage() const { return mLanguage; }

private:
    Table::const_iterator Find(const std::string& zh) const;

    Table mTable;
    std::string mLanguage;
};
