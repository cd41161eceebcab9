#pragma once
// Reads one static table: a header line of column names, one description line that is skipped,
// then data lines. Lines end in CR LF; fields are split at commas with no quoting, so a field can
// hold neither a comma nor a line break, and spaces and quotes are part of it.
#include <string>
#include <unordered_map>
#include <vector>

using CSVRow = std::unordered_map<std::string, std::string>;

class CSVReader {
public:
    // Parses text and appends its rows. False, adding nothing, for an empty text (a missing
    // table) and for a malformed one (see HasFormatError).
    bool LoadCSVFile(const std::string& text);
    int GetRowCount() const { return static_cast<int>(mDataArr.size()); }
    // iIndex must lie in 0 .. GetRowCount() - 1.
    const CSVRow& GetRow(int iIndex) const { return mDataArr[static_cast<size_t>(iIndex)]; }
    const std::vector<std::string>& GetColumnNames() const { return mNameStr; }
    // True when the text could not be used at all (a repeated column name, a data line without
    // its line feed); the reason has been logged as an error.
    bool HasFormatError() const { return mFormatError; }

private:
    void ParseLine(const std::string& line);

    int mCloumn = 0;
    std::vector<std::string> mNameStr;
    std::vector<CSVRow> mDataArr;
    bool mFormatError = false;
};
