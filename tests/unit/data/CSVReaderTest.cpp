/*
 * Feeds whole CSV texts to CSVReader and fixes which lines become rows, which are dropped with a
 * warning and which fail the load. CSVLineRules holds the texts that load, comparing rows and
 * warnings; CSVMalformed holds those that fail with an error. Two plain tests cover the empty text
 * and loading twice into one reader. Each test builds its own reader, since rows add up over
 * several loads.
 */
#include "data/CSVReader.h"

#include <gtest/gtest.h>

#include "DataTestSupport.h"

namespace {

using testsupport::LogCapture;
using Rows = std::vector<std::vector<std::pair<std::string, std::string>>>;

struct LineCase {
    const char* name;
    std::string text;
    Rows rows;
    // One warning with this same text is expected for each dropped data line.
    size_t errorLines;  // "load csv file error"
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase; without it a failure would show the raw bytes of the case.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CSVLineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(CSVLineRules, GivesTheRowsInFileOrder) {
    const LineCase& c = GetParam();
    // The capture must exist before the load, as it holds only lines logged during its own life.
    LogCapture log;
    CSVReader reader;
    EXPECT_TRUE(reader.LoadCSVFile(c.text));
    EXPECT_FALSE(reader.HasFormatError());
    // Stops here on a mismatch, so the loop never asks for a row that was not read.
    ASSERT_EQ(reader.GetRowCount(), static_cast<int>(c.rows.size()));
    for (size_t i = 0; i < c.rows.size(); ++i) {
        const CSVRow& row = reader.GetRow(static_cast<int>(i));
        // The loop below checks only the expected columns; the equal size rules out extra ones.
        EXPECT_EQ(row.size(), c.rows[i].size());
        for (const auto& [column, value] : c.rows[i]) {
            ASSERT_TRUE(row.count(column)) << column;
            EXPECT_EQ(row.at(column), value) << "row " << i << " column " << column;
        }
    }
    std::vector<std::string> expected(c.errorLines, "load csv file error");
    EXPECT_EQ(log.Texts(platform::LogLevel::Warning), expected);
}

// A closing CR LF opens one more, empty line. It has one field, so with two columns it is a bad
// line, while with the single column id it fits and becomes a row with an empty id.
INSTANTIATE_TEST_SUITE_P(
    Cases, CSVLineRules,
    ::testing::Values(
        LineCase{"LastLineOpen", "id,name\r\ndesc\r\n1,a\r\n2,b", {{{"id", "1"}, {"name", "a"}}, {{"id", "2"}, {"name", "b"}}}, 0},
        LineCase{"TrailingCrLfIsOneBadLine", "id,name\r\ndesc\r\n1,a\r\n2,b\r\n",
                 {{{"id", "1"}, {"name", "a"}}, {{"id", "2"}, {"name", "b"}}}, 1},
        LineCase{"ShortLineDropped", "id,name\r\ndesc\r\n1,a\r\n3\r\n5,e",
                 {{{"id", "1"}, {"name", "a"}}, {{"id", "5"}, {"name", "e"}}}, 1},
        LineCase{"LongLineDropped", "id,name\r\ndesc\r\n1,a,x\r\n5,e", {{{"id", "5"}, {"name", "e"}}}, 1},
        LineCase{"TrailingCommaIsEmptyField", "id,name\r\ndesc\r\n4,", {{{"id", "4"}, {"name", ""}}}, 0},
        LineCase{"HeaderOnly", "id,name", {}, 0},
        LineCase{"HeaderAndDescription", "id,name\r\ndesc", {}, 0},
        LineCase{"DescriptionNeverRead", "id,name\r\nthis,line,has,too,many\r\n1,a", {{{"id", "1"}, {"name", "a"}}}, 0},
        LineCase{"SpacesAndQuotesKept", "id, name \r\ndesc\r\n \"1\" ,\"a b\"", {{{"id", " \"1\" "}, {" name ", "\"a b\""}}}, 0},
        // With LF alone the next line falls after the second LF of the same piece and is lost.
        LineCase{"BareLfLosesTheNextLine", "id,name\r\ndesc\r\n1,a\n2,b\r\n3,c",
                 {{{"id", "1"}, {"name", "a"}}, {{"id", "3"}, {"name", "c"}}}, 0},
        LineCase{"TextBeforeTheLineFeedIgnored", "id,name\r\ndesc\rjunk\n1,a", {{{"id", "1"}, {"name", "a"}}}, 0},
        LineCase{"ChineseFields", "id,name\r\n说明\r\n金币,黄金", {{{"id", "金币"}, {"name", "黄金"}}}, 0},
        LineCase{"OneColumnTableKeepsEmptyLastLine", "id\r\ndesc\r\n1\r\n", {{{"id", "1"}}, {{"id", ""}}}, 0}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// False without a format error is how an empty text differs from a malformed one.
TEST(CSVReader, EmptyTextIsFalseAndAddsNothing) {
    CSVReader reader;
    EXPECT_FALSE(reader.LoadCSVFile(""));
    EXPECT_FALSE(reader.HasFormatError());
    EXPECT_EQ(reader.GetRowCount(), 0);
}

TEST(CSVReader, RowsOfSeveralTextsAppend) {
    CSVReader reader;
    ASSERT_TRUE(reader.LoadCSVFile("id,name\r\ndesc\r\n1,a"));
    ASSERT_TRUE(reader.LoadCSVFile("id,name\r\ndesc\r\n2,b"));
    // The second text brings its own header and description lines, and neither counts as a row:
    // one row from each text makes 2.
    ASSERT_EQ(reader.GetRowCount(), 2);
    EXPECT_EQ(reader.GetRow(1).at("name"), "b");
}

struct MalformedCase {
    const char* name;
    std::string text;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class CSVMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(CSVMalformed, FailsWithAnErrorAndNoRows) {
    LogCapture log;
    CSVReader reader;
    EXPECT_FALSE(reader.LoadCSVFile(GetParam().text));
    EXPECT_TRUE(reader.HasFormatError());
    EXPECT_EQ(reader.GetRowCount(), 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CSVMalformed,
                         ::testing::Values(MalformedCase{"RepeatedColumn", "id,name,id\r\ndesc\r\n1,a,1"},
                                           MalformedCase{"DataPieceWithoutLineFeed", "id,name\r\ndesc\r\n1,a\r2,b"}),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

}  // namespace
