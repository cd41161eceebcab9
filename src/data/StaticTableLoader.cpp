/*
 * Turns one CSV table into checked text and number fields for the table classes. Open comes first,
 * then the fields are read row by row. A bad field goes through Fail, which sets mFailed for the
 * rest of the loader's life, so each table load takes a loader of its own.
 */
#include "data/StaticTableLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "content/ResourceManager.h"
#include "platform/Log.h"
#include "shell/Config.h"
#include "platform/NumberText.h"

bool ParseTableInt(std::string_view text, int32_t& value) {
    // One optional sign, as the XML reader takes it: "+-5" and "++5" are no numbers.
    if (!text.empty() && text[0] == '+') {
        // from_chars takes a leading minus but no plus, so "+5" is cut to "5" here while "-5" goes
        // through whole.
        text.remove_prefix(1);
        if (!text.empty() && (text[0] == '-' || text[0] == '+')) return false;
    }
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses a tail: "12a" yields 12 but stops at the a. A number beyond int32_t,
    // such as 2147483648, comes back with an error code and is refused too.
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseTableFloat(std::string_view text, float& value) {
    bool negative = false;
    // With the sign cut off first, the check below sees the first character of the number itself,
    // so "-inf" and "+-5" are both refused.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars would also take "inf" and "nan"; table numbers are plain decimals.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return false;
    auto [end, ec] = platform::FromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (negative) value = -value;
    return true;
}

bool StaticTableLoader::Open(const std::string& tableName, std::initializer_list<const char*> columns) {
    mPath = std::string(Config::STATIC_DATA_ROOT) + tableName + ".csv";
    std::string text = ResourceManager::GetInstance().LoadResourceEditText(mPath);
    if (!mReader.LoadCSVFile(text)) {
        if (mReader.HasFormatError()) return Fail("CSV格式错误");
        // Without a format error there is merely nothing to read: the load succeeds with no rows,
        // and the column check below is skipped.
        platform::LogWarning("表没有数据行: " + mPath);
        return true;
    }
    const auto& names = mReader.GetColumnNames();
    for (const char* column : columns) {
        if (std::find(names.begin(), names.end(), column) == names.end()) return Fail(std::string("缺少列: ") + column);
    }
    // A table of its header alone loads, but whatever names its rows finds nothing.
    if (RowCount() == 0) platform::LogWarning("表没有数据行: " + mPath);
    return true;
}

const std::string& StaticTableLoader::Text(int row, const std::string& column) const {
    // Ask for columns that were named to Open; those are the ones known to be in the header.
    return mReader.GetRow(row).at(column);
}

int32_t StaticTableLoader::Int(int row, const std::string& column) {
    const std::string& text = Text(row, column);
    int32_t value = 0;
    if (!text.empty() && !ParseTableInt(text, value)) {
        // row counts data rows from 0, so a bad field in the first data row is reported as row 0.
        Fail("第" + std::to_string(row) + "行 " + column + " 不是整数: " + text);
        return 0;
    }
    return value;
}

float StaticTableLoader::Float(int row, const std::string& column) {
    const std::string& text = Text(row, column);
    float value = 0;
    if (!text.empty() && !ParseTableFloat(text, value)) {
        Fail("第" + std::to_string(row) + "行 " + column + " 不是数字: " + text);
        return 0;
    }
    return value;
}

bool StaticTableLoader::Fail(const std::string& reason) {
    // The first failure is the one logged; later ones just return false.
    if (!mFailed) platform::LogError("静态表加载失败: " + mPath + ", " + reason);
    mFailed = true;
    return false;
}

void StaticTableLoader::Warn(const std::string& reason) const { platform::LogWarning("静态表 " + mPath + ": " + reason); }
