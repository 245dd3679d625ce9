#include "platform/db/JetFile.h"
#include "platform/db/JetReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace vorlin::db {
namespace {

namespace fs = std::filesystem;

const std::string kFixture = std::string(VORLIN_FIXTURES) + "/jet/DateTestDatabase.mdb";
// Access 2007 (ACE): one table of 13 columns whose catalogue carries some
// hundred properties (captions, formats, descriptions) for it.
const std::string kAceFixture = std::string(VORLIN_FIXTURES) + "/jet/ASampleDatabase.accdb";
const std::vector<std::string> kAceColumns = {"Asset No", "Asset Category", "Make", "Model", "Description", "Owner",
                                              "Serial No", "Acquired", "Cost", "Warranty", "Tax Scale", "Supplier No",
                                              "Comments"};

class JetFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vorlin-jet-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // The fixture's first bytes only.
    std::string Cut(size_t bytes)
    {
        const fs::path path = folder / ("cut" + std::to_string(bytes) + ".mdb");
        std::ifstream in(kFixture, std::ios::binary);
        std::string data(bytes, '\0');
        in.read(data.data(), std::streamsize(bytes));
        std::ofstream(path, std::ios::binary) << data;
        return path.string();
    }
    fs::path folder;
};

TEST_F(JetFileTest, ReadsTablesColumnsAndRowsAsText)
{
    JetFile jet;
    jet.Open(kFixture);
    EXPECT_TRUE(IsAccessFile(kFixture));
    EXPECT_EQ(jet.Tables(), std::vector<std::string>{"DateTest"});
    EXPECT_EQ(jet.Columns("datetest"),
              (std::vector<std::string>{"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol", "ShortTextCol"}));
    std::vector<JetFile::Row> rows;
    jet.ReadRows("DateTest", {"IDCol", "ShortTextCol", "LongTextCol"}, [&](const JetFile::Row& r) { rows.push_back(r); });
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (JetFile::Row{"1", "Hello", "Hello"}));
    EXPECT_EQ(rows[1], (JetFile::Row{"2", "Year 1999", "Year 9999"}));
}

TEST_F(JetFileTest, ReadsAnAceFileOfEveryColumn)
{
    JetFile jet;
    jet.Open(kAceFixture);
    EXPECT_TRUE(IsAccessFile(kAceFixture));
    const std::vector<std::string> tables = jet.Tables();
    EXPECT_NE(std::find(tables.begin(), tables.end(), "Asset Items"), tables.end());
    EXPECT_EQ(jet.Columns("asset items"), kAceColumns);
    std::vector<JetFile::Row> rows;
    jet.ReadRows("Asset Items", kAceColumns, [&](const JetFile::Row& r) { rows.push_back(r); });
    ASSERT_EQ(rows.size(), 65u);
    EXPECT_EQ(rows[0], (JetFile::Row{"30050", "Computer Hardware", "GEO Rocket", "220ZX", "Computer", "Sales", "344-667",
                                     "09/02/97 00:00:00", "1995.5000", "12", "A", "44577", ""}));
    EXPECT_EQ(rows[1][3], "Surger 350");
}

// One reader answers every call in turn. Rows asked for ahead come with the
// ReadRows that asks for them; another call first drops them; an error of
// rows asked ahead comes with their ReadRows; after the questions were
// ended, or after an error, the next call starts another reader.
TEST_F(JetFileTest, RowsAskedAheadAndReadersStartedAgain)
{
    const std::vector<std::string> columns = {"IDCol", "ShortTextCol"};
    JetFile plain;
    plain.Open(kFixture);
    std::vector<JetFile::Row> expected;
    plain.ReadRows("DateTest", columns, [&](const JetFile::Row& r) { expected.push_back(r); });
    ASSERT_EQ(expected.size(), 6u);
    auto rowsOf = [&](JetFile& jet) {
        std::vector<JetFile::Row> rows;
        jet.ReadRows("DateTest", columns, [&](const JetFile::Row& r) { rows.push_back(r); });
        return rows;
    };
    struct Case {
        const char* what;
        std::function<void(JetFile&)> between;
    } const cases[] = {
        {"asked ahead", [](JetFile&) {}},
        {"another question first", [](JetFile& jet) { EXPECT_EQ(jet.Tables(), std::vector<std::string>{"DateTest"}); }},
        {"other rows first", [](JetFile& jet) {
             size_t n = 0;
             jet.ReadRows("DateTest", {"LongTextCol"}, [&](const JetFile::Row&) { ++n; });
             EXPECT_EQ(n, 6u);
         }},
        {"questions ended", [](JetFile& jet) { jet.EndQuestions(); }},
        {"an error first", [](JetFile& jet) { EXPECT_THROW(jet.Columns("vorlins"), Error); }},
    };
    for (const Case& c : cases) {
        JetFile jet;
        jet.Open(kFixture);
        jet.ReadRowsAhead("DateTest", columns);
        c.between(jet);
        EXPECT_EQ(rowsOf(jet), expected) << c.what;
        EXPECT_EQ(rowsOf(jet), expected) << c.what << ", again";
    }
    JetFile missing;
    missing.Open(kFixture);
    missing.ReadRowsAhead("vorlins", columns);
    EXPECT_THROW(missing.ReadRows("vorlins", columns, [](const JetFile::Row&) {}), Error);
    EXPECT_EQ(rowsOf(missing), expected);
}

// The library converts every text property of the catalogue into a buffer
// of its value size: with buffers sized for the longest value (megabytes),
// a real file's few hundred properties took more address space than the
// reader is allowed, and every table failed. The reader now stays small
// whatever the file's width or its values' limit.
TEST_F(JetFileTest, ReadsRealFilesWithinLittleMemory)
{
    struct Case {
        std::string Path;
        std::string Table;
        std::vector<std::string> Columns;
        size_t Rows;
    } const files[] = {
        {kFixture, "DateTest", {"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol", "ShortTextCol"}, 6},
        {kAceFixture, "Asset Items", kAceColumns, 65},
    };
    for (const Case& c : files) {
        JetFile jet;
        jet.SetMemoryLimit(size_t(48) << 20);
        jet.Open(c.Path);
        size_t rows = 0;
        EXPECT_NO_THROW(jet.ReadRows(c.Table, c.Columns, [&](const JetFile::Row&) { ++rows; })) << c.Path;
        EXPECT_EQ(rows, c.Rows) << c.Path;
    }
    // A limit it cannot keep to stops the reader: the limit is in force.
    JetFile starved;
    starved.SetMemoryLimit(size_t(64) << 10);
    EXPECT_THROW(
        {
            starved.Open(kAceFixture);
            starved.ReadRows("Asset Items", kAceColumns, [](const JetFile::Row&) {});
        },
        Error);
}

// Values longer than the row buffers are converted again, whole: with
// buffers of a few bytes every value of the fixture takes that way.
TEST_F(JetFileTest, ValuesLongerThanTheRowBuffersComeWhole)
{
    const std::vector<std::string> columns = {"IDCol", "ShortTextCol", "LongTextCol"};
    std::vector<JetFile::Row> expected;
    JetFile jet;
    jet.Open(kFixture);
    jet.ReadRows("DateTest", columns, [&](const JetFile::Row& r) { expected.push_back(r); });
    ASSERT_EQ(expected.size(), 6u);
    EXPECT_EQ(expected[5][2], "New line\r\nin field");
    for (const size_t buffer : {size_t(8), size_t(12), size_t(64)}) {
        JetReader reader(kFixture, JetFile::kDefaultValueLimit, buffer);
        std::vector<JetFile::Row> rows;
        reader.ReadRows("DateTest", columns, [&](const JetFile::Row& r) { rows.push_back(r); });
        EXPECT_EQ(rows, expected) << buffer << "-byte buffers";
    }
    // The limit still holds past the buffer: "Year 9999" is 9 bytes.
    JetReader small(kFixture, 9, 8);
    EXPECT_THROW(small.ReadRows("DateTest", columns, [](const JetFile::Row&) {}), Error);
}

TEST_F(JetFileTest, ErrorsNameTheFileAndWhatIsWrong)
{
    std::ofstream(folder / "text.mdb") << "receivers, one per line";
    struct Case {
        std::string Path;
        const char* Says;
    } const opening[] = {
        {(folder / "none.mdb").string(), "Could not find file"},
        {(folder / "text.mdb").string(), "is not a Microsoft Access database"},
        {Cut(137216), "ends inside a page"},      // half the file, in the middle of a page
        {Cut(8192), "is damaged"},                // the header and one page
    };
    for (const Case& c : opening) {
        try {
            JetFile jet;
            jet.Open(c.Path);
            jet.ReadRows("DateTest", {"IDCol"}, [](const JetFile::Row&) {});
            ADD_FAILURE() << c.Path << ": no error";
        } catch (const Error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.Says), std::string::npos) << c.Path << ": " << text;
            EXPECT_NE(text.find(fs::path(c.Path).filename().string()), std::string::npos) << text;
        }
    }
    // Half the file, cut at a page: the pages it points to past the end are missing.
    try {
        JetFile jet;
        jet.Open(Cut(131072));
        jet.ReadRows("DateTest", {"IDCol"}, [](const JetFile::Row&) {});
        ADD_FAILURE() << "a file cut at a page read without error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("is damaged"), std::string::npos) << e.what();
    }
    JetFile jet;
    jet.Open(kFixture);
    EXPECT_THROW(jet.Columns("vorlins"), Error);
    try {
        jet.ReadRows("DateTest", {"IDCol", "reciever_name"}, [](const JetFile::Row&) {});
        ADD_FAILURE() << "no error for a missing column";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("has no column reciever_name"), std::string::npos) << e.what();
    }
    // A value past the limit is an error naming its row, never cut short.
    JetFile small;
    small.SetValueLimit(6);
    small.Open(kFixture);
    std::vector<JetFile::Row> read;
    try {
        small.ReadRows("DateTest", {"IDCol", "LongTextCol"}, [&](const JetFile::Row& r) { read.push_back(r); });
        ADD_FAILURE() << "no error for a value past the limit";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("row 2 of DateTest holds a value longer than 6 bytes in LongTextCol"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(read, (std::vector<JetFile::Row>{{"1", "Hello"}}));
}

TEST_F(JetFileTest, AReaderThatRunsAwayIsStoppedAndTheFileReportedDamaged)
{
    // Its property block makes the library allocate names without end.
    const std::string runaway = std::string(VORLIN_FIXTURES) + "/../fuzz/crashes/jet/property-count-without-end.mdb";
    JetFile jet;
    jet.SetQuietLimit(1500);
    const auto start = std::chrono::steady_clock::now();
    try {
        jet.Open(runaway);
        jet.Tables();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("property-count-without-end.mdb' is damaged: "), std::string::npos) << text;
    }
    // Stopped for its silence (or, outside the sanitizers, its memory): never left running.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // The program goes on reading other files.
    jet.Open(kFixture);
    EXPECT_EQ(jet.Tables(), std::vector<std::string>{"DateTest"});
}

} // namespace
} // namespace vorlin::db
