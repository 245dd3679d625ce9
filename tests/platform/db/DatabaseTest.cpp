#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vorlin::db {
namespace {

namespace fs = std::filesystem;

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vorlin-db-" + std::to_string(::getpid()) + "-"
                                              + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string MakeBase()
    {
        std::string path = (folder / "t.db").string();
        Connection c;
        c.Open(path, OpenMode::Create);
        c.Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, note TEXT);"
                  "INSERT INTO t (name, note) VALUES ('Apple', 'red'), ('banana', NULL), ('Груша', 'зелёная');");
        return path;
    }

    void WriteFile(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path folder;
};

TEST_F(DatabaseTest, OpeningNamesWhatIsWrongWithTheFile)
{
    const std::string jet = std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) + std::string(200, '\0');
    const std::string ace = std::string("\x00\x01\x00\x00Standard ACE DB\x00", 20) + std::string(200, '\0');
    WriteFile(folder / "jet.mdb", jet);
    WriteFile(folder / "ace.accdb", ace);
    WriteFile(folder / "text.mdb", "just some words, not a database at all");
    fs::create_directories(folder / "dir.mdb");
    struct Case {
        const char* name;
        const char* says;
    } const cases[] = {
        {"missing.mdb", "Could not find file"},
        {"jet.mdb", "is a Microsoft Access database"},
        {"ace.accdb", "is a Microsoft Access database"},
        {"text.mdb", "is not an SQLite database"},
        {"dir.mdb", "is a folder"},
    };
    for (const Case& c : cases) {
        Connection connection;
        const std::string path = (folder / c.name).string();
        try {
            connection.Open(path);
            ADD_FAILURE() << c.name << " opened";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        EXPECT_FALSE(connection.Connected());
    }
    // Opening never creates: the missing file is still missing.
    EXPECT_FALSE(fs::exists(folder / "missing.mdb"));
}

TEST_F(DatabaseTest, CreatingNeverOverwrites)
{
    const std::string path = MakeBase();
    Connection c;
    EXPECT_THROW(c.Open(path, OpenMode::Create), Error);
    c.Open(path);
    EXPECT_TRUE(c.HasTable("t"));
    EXPECT_FALSE(c.HasTable("vorlins"));
}

TEST_F(DatabaseTest, QueryReadsRowsAsTextByColumnName)
{
    Connection c;
    c.Open(MakeBase());
    Query q(&c);
    q.SetSql("SELECT * FROM t ORDER BY id");
    q.Open();
    std::vector<std::string> rows;
    for (; !q.Eof(); q.Next())
        rows.push_back(std::string(q.FieldText("ID")) + "|" + std::string(q.FieldText("name")) + "|"
                       + std::string(q.FieldText("note")));
    EXPECT_EQ(rows, (std::vector<std::string>{"1|Apple|red", "2|banana|", "3|Груша|зелёная"}));
    q.Next(); // past the end stays at the end
    EXPECT_TRUE(q.Eof());
    EXPECT_THROW(q.FieldText("name"), Error);
}

TEST_F(DatabaseTest, ParametersAreSetByNameAndNeverBecomeSql)
{
    Connection c;
    c.Open(MakeBase());
    Query q(&c);
    q.SetSql("SELECT name FROM t WHERE id=:r_id");
    q.SetParam("r_id", std::string("2")); // text compares with the integer key
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldText("name"), "banana");
    EXPECT_THROW(q.FieldText("nope"), Error);

    q.SetSql("INSERT INTO t (name) VALUES (:name)");
    q.SetParam("name", std::string("x'); DROP TABLE t; --"));
    EXPECT_EQ(q.Execute(), 1);
    EXPECT_TRUE(c.HasTable("t"));
    EXPECT_EQ(c.LastInsertId(), 4);
}

TEST_F(DatabaseTest, StatementErrorsAreClear)
{
    Connection c;
    c.Open(MakeBase());
    Query q(&c);
    struct Case {
        const char* sql;
        const char* param; // set to "1" when given
        const char* says;
    } const cases[] = {
        {"SELECT * FROM t WHERE id=:id", nullptr, "Parameter :id has no value"},
        {"SELECT * FROM t", "id", "Parameter :id is not in the statement"},
        {"SELECT * FROM nowhere", nullptr, "no such table"},
        {"SELEC nothing", nullptr, "syntax error"},
        {"", nullptr, "empty"},
    };
    for (const Case& k : cases) {
        q.SetSql(k.sql);
        if (k.param)
            q.SetParam(k.param, std::string("1"));
        try {
            q.Open();
            ADD_FAILURE() << k.sql;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(k.says), std::string::npos) << e.what();
        }
        EXPECT_FALSE(q.Active());
    }
    Query unconnected;
    unconnected.SetSql("SELECT 1");
    EXPECT_THROW(unconnected.Open(), Error);
}

TEST_F(DatabaseTest, SortsAndMatchesWithoutRegardToCaseBeyondAscii)
{
    Connection c;
    c.Open(MakeBase());
    c.Execute("INSERT INTO t (name) VALUES ('apple'), ('груша'), ('Zebra'), ('ёж'), ('Ель');");
    Query q(&c);
    q.SetSql("SELECT name FROM t ORDER BY name COLLATE UNICODE_NOCASE, id");
    q.Open();
    std::vector<std::string> names;
    for (; !q.Eof(); q.Next())
        names.emplace_back(q.FieldText(0));
    EXPECT_EQ(names, (std::vector<std::string>{"Apple", "apple", "banana", "Zebra", "Груша", "груша", "Ель", "ёж"}));

    q.SetSql("SELECT count(*) FROM t WHERE name LIKE :p");
    q.SetParam("p", std::string("ГРУ%"));
    q.Open();
    EXPECT_EQ(q.FieldText(0), "2");
}

} // namespace
} // namespace vorlin::db
