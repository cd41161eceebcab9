/*
 * Cuts the text at each CR, so every piece after the header should begin with the LF of its line
 * break. LoadCSVFile checks the header and all data pieces first, and only then stores the column
 * names and hands each line to ParseLine, which adds one row. A malformed text therefore leaves
 * the names and rows of earlier loads untouched.
 */
#include "data/CSVReader.h"

#include <unordered_set>

#include "platform/Log.h"

namespace {

// Splits at every separator; empty pieces are kept, and an empty text is one empty piece.
std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t cut = text.find(separator, start);
        if (cut == std::string::npos) {
            pieces.emplace_back(text, start);
            return pieces;
        }
        pieces.emplace_back(text, start, cut - start);
        start = cut + 1;
    }
}

}  // namespace

bool CSVReader::LoadCSVFile(const std::string& text) {
    if (text.empty()) return false;
    std::vector<std::string> pieces = SplitKeepingEmpty(text, '\r');

    std::vector<std::string> names = SplitKeepingEmpty(pieces[0], ',');
    std::unordered_set<std::string> seen;
    for (const std::string& name : names) {
        // Rows are maps by column name, so a repeated name would lose one of its two fields.
        if (!seen.insert(name).second) {
            platform::LogError("CSV表头列名重复: " + name);
            mFormatError = true;
            return false;
        }
    }
    // A data piece without its line feed makes the whole text unusable, so check before adding.
    for (size_t i = 2; i < pieces.size(); ++i) {
        if (pieces[i].find('\n') == std::string::npos) {
            platform::LogError("CSV格式错误: 第" + std::to_string(i + 1) + "行前缺少换行符");
            mFormatError = true;
            return false;
        }
    }
    mNameStr = std::move(names);
    mCloumn = static_cast<int>(mNameStr.size());
    // Piece 1 is the description line and is never read.
    for (size_t i = 2; i < pieces.size(); ++i) {
        // The line is what stands between the first LF and a second one, if there is one: "\n1,2"
        // gives "1,2", and anything after a second LF is dropped.
        const std::string& piece = pieces[i];
        size_t first = piece.find('\n');
        size_t second = piece.find('\n', first + 1);
        size_t end = second == std::string::npos ? piece.size() : second;
        ParseLine(piece.substr(first + 1, end - first - 1));
    }
    return true;
}

void CSVReader::ParseLine(const std::string& line) {
    std::vector<std::string> fields = SplitKeepingEmpty(line, ',');
    // A wrong field count skips only this line, not the load. With two columns, the empty piece
    // after a final CR LF ends here, since it splits into one empty field.
    if (static_cast<int>(fields.size()) != mCloumn) {
        platform::LogWarning("load csv file error");
        return;
    }
    CSVRow row;
    row.reserve(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) row.emplace(mNameStr[i], std::move(fields[i]));
    mDataArr.push_back(std::move(row));
}
