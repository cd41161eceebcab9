/*
 * Loads the translation rows and finds them by their Chinese text. Load stores each row under the
 * result of Key, and Find puts a searched text through the same step when it holds an escaped
 * break, so both must keep using one rule. GetText then returns the column that mLanguage names.
 */
#include "data/StaticTexts.h"

#include <string_view>

#include "data/StaticTableLoader.h"
#include "platform/Log.h"
#include "shell/Config.h"

namespace {

constexpr std::string_view kEscapedBreak = "\\n";

// The key of a text: each backslash-n written in a table row read as the line feed it shows.
std::string Key(const std::string& zh) {
    std::string key = zh;
    // The break shrinks from two characters to one, so the search resumes at at + 1, just past the
    // new line feed: a, backslash, n, b has four characters and becomes three.
    for (size_t at = key.find(kEscapedBreak); at != std::string::npos; at = key.find(kEscapedBreak, at + 1))
        key.replace(at, kEscapedBreak.size(), "\n");
    return key;
}

}  // namespace

StaticTexts::StaticTexts() : mLanguage(Config::VERSION_LANGUARE) {}

bool StaticTexts::Load() {
    Clear();
    StaticTableLoader loader;
    if (!loader.Open("texts", {"TID", "ZH", "TW", "JP", "VN", "EN"})) return false;
    for (int i = 0; i < loader.RowCount(); ++i) {
        StaticData::Static_texts_t row{loader.Text(i, "TID"), loader.Text(i, "ZH"), loader.Text(i, "TW"),
                                       loader.Text(i, "JP"),  loader.Text(i, "VN"), loader.Text(i, "EN")};
        if (row.ZH.empty()) {
            platform::LogWarning("中文文本不存在，行数:" + std::to_string(i));
            continue;
        }
        std::string key = Key(row.ZH);
        // A repeated text costs a warning and the first row stays, whereas AddUnique would fail
        // the load. key is copied into the table, so it can still be logged.
        if (!mTable.emplace(key, std::move(row)).second) platform::LogWarning("文本中文字段重复:" + key);
    }
    return true;
}

std::string StaticTexts::GetText(const std::string& tid) const {
    if (mLanguage == "ZH") return tid;
    auto it = Find(tid);
    if (it == mTable.end()) {
        platform::LogWarning("未找到文本:" + tid);
        return {};
    }
    const StaticData::Static_texts_t& row = it->second;
    if (mLanguage == "EN") return row.EN;
    if (mLanguage == "TW") return row.TW;
    if (mLanguage == "JP") return row.JP;
    if (mLanguage == "VN") return row.VN;
    // A language outside the five gives the empty string, as a text without a row does; the
    // Chinese text does not stand in for it.
    return {};
}

StaticTexts::Table::const_iterator StaticTexts::Find(const std::string& zh) const {
    // Most shown texts hold no escaped break; they are looked up without a copy.
    return zh.find(kEscapedBreak) == std::string::npos ? mTable.find(zh) : mTable.find(Key(zh));
}

const StaticData::Static_texts_t* StaticTexts::GetData(const std::string& zh) const {
    auto it = Find(zh);
    return it == mTable.end() ? nullptr : &it->second;
}
