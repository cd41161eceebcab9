#include "data/StaticTexts.h"

#include "data/StaticTableLoader.h"
#include "platform/Log.h"
#include "shell/Config.h"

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
        std::string key = row.ZH;
        if (!mTable.emplace(key, std::move(row)).second) platform::LogWarning("文本中文字段重复:" + key);
    }
    return true;
}

std::string StaticTexts::GetText(const std::string& tid) const {
    if (mLanguage == "ZH") return tid;
    auto it = mTable.find(tid);
    if (it == mTable.end()) {
        platform::LogWarning("未找到文本:" + tid);
        return {};
    }
    const StaticData::Static_texts_t& row = it->second;
    if (mLanguage == "EN") return row.EN;
    if (mLanguage == "TW") return row.TW;
    if (mLanguage == "JP") return row.JP;
    if (mLanguage == "VN") return row.VN;
    return {};
}

const StaticData::Static_texts_t* StaticTexts::GetData(const std::string& zh) const {
    auto it = mTable.find(zh);
    return it == mTable.end() ? nullptr : &it->second;
}
