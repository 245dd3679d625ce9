/*
 * Opens SQLite receiver bases in different starting states and checks how they are prepared and
 * what a typed prefix then finds. Each test begins with a two-row file already open on the
 * fixture's connection. Tests that need another state close it, change or replace the file, mostly
 * through the SQLite shell, and open it again. The order OpenReceiverBase returns is the one the
 * searches must be given, by stored keys or by collation. Reading back through the shell keeps
 * those checks independent of the connection under test.
 */
#include "app/ReceiverBase.h"
#include "tests/app/MainWindowFixture.h"

namespace vorlin::app::testing {
namespace {

// What SQLite plans for a statement, one line per step.
std::string Plan(db::Connection& c, const Statement& s)
{
    db::Query q(&c);
    // With this prefix SQLite describes its plan instead of running the statement, so the text
    // behind it stays exactly what a search uses.
    q.SetSql("EXPLAIN QUERY PLAN " + s.Sql);
    SetParams(q, s);
    q.Open();
    std::string plan;
    for (; !q.Eof(); q.Next())
        plan += std::string(q.FieldText("detail")) + "\n";
    return plan;
}

class ReceiverBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs at the same time apart. Tests in one process share the
        // path, so it is cleared before and after each of them.
        path = fs::temp_directory_path() / ("vorlin-base-" + std::to_string(::getpid()) + ".mdb");
        fs::remove(path);
        WriteBase(path, {{"Apple", "1"}, {"Галактика", "2"}});
        OpenReceiverBase(base, path);
    }
    void TearDown() override
    {
        base.Close();
        fs::remove(path);
    }
    fs::path path;
    db::Connection base;
};

TEST_F(ReceiverBaseTest, ListingAndPrefixSearchWalkTheKeyIndex)
{
    // The last text ends in the bytes of U+10FFFF, the highest code point, so no greater last
    // character exists with which to close its prefix range.
    for (const char* typed : {"", "a", "ap", "гал", "Ёл", "z\xF4\x8F\xBF\xBF"}) {
        std::string plan = Plan(base, SearchStatement(typed));
        // A covering index answers from its own entries, with no lookup in the table for each row
        // found.
        EXPECT_NE(plan.find("USING COVERING INDEX vorlins_by_key"), std::string::npos) << typed << ":\n" << plan;
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << typed << ":\n" << plan; // no sort step
    }
    std::string plan = Plan(base, SearchStatement("ap"));
    EXPECT_NE(plan.find(">?"), std::string::npos) << plan; // a range, not a scan
}

TEST_F(ReceiverBaseTest, TheTypedTextIsAParameterNeverSql)
{
    for (const char* typed : {"'", "x' OR '1'='1", "a\"; DROP TABLE vorlins; --", "%", "_"}) {
        Statement s = SearchStatement(typed);
        // A lone quote, percent sign or underscore may belong to the statement's own text, as the
        // underscore does in a name like reciever_name, so only longer texts are looked for.
        if (std::string(typed).size() > 1) {
            EXPECT_EQ(s.Sql.find(typed), std::string::npos) << typed;
        }
        db::Query q(&base);
        q.SetSql(s.Sql);
        SetParams(q, s);
        EXPECT_NO_THROW(q.Open()) << typed;
    }
    EXPECT_TRUE(base.HasTable("vorlins"));
}

TEST_F(ReceiverBaseTest, OpeningChecksForTheReceiverTable)
{
    db::Connection c;
    EXPECT_NO_THROW(OpenReceiverBase(c, path));
    EXPECT_TRUE(c.Connected());
    const fs::path other = path.string() + ".other";
    fs::remove(other);
    {
        // The block ends this connection before the same file is opened as a receiver base.
        db::Connection make;
        make.Open(other.string(), db::OpenMode::Create);
        make.Execute("CREATE TABLE x (a)");
    }
    db::Connection wrong;
    EXPECT_THROW(OpenReceiverBase(wrong, other), db::Error);
    // A refused open must leave the connection closed, though the file itself is a valid SQLite
    // base.
    EXPECT_FALSE(wrong.Connected());
    fs::remove(other);
}

// Other programs read and write the base; Vorlin finds what they wrote.
TEST_F(ReceiverBaseTest, OtherSqliteProgramsShareTheBase)
{
    base.Close();
    // The shell has only SQLite's own functions and collations, so an index or trigger that needed
    // one registered by the program could make these statements fail.
    EXPECT_EQ(SqliteShell(path, "SELECT count(*) FROM vorlins;"), "2\n");
    EXPECT_NE(SqliteShell(path, ".dump").find("INSERT INTO vorlins"), std::string::npos);
    // Three kinds of change: new rows without a key, a new name on a row that had a key, and new
    // codes under an unchanged name.
    SqliteShell(path, "INSERT INTO vorlins (reciever_name, reciever_codes) VALUES ('Ёлка Plus', 'x'), ('zenith ONE', 'y');\n"
                "UPDATE vorlins SET reciever_name = 'Галактика Два' WHERE reciever_name = 'Apple';\n"
                "UPDATE vorlins SET reciever_codes = 'changed' WHERE reciever_name = 'Галактика';\n");
    ASSERT_EQ(OpenReceiverBase(base, path), NameOrder::Keyed);
    for (const char* typed : {"ёл", "ЁЛКА", "Ёлка p"})
        EXPECT_EQ(SearchNames(base, NameOrder::Keyed, typed), std::vector<std::string>{"Ёлка Plus"}) << typed;
    EXPECT_EQ(SearchNames(base, NameOrder::Keyed, "ZENITH"), std::vector<std::string>{"zenith ONE"});
    EXPECT_EQ(SearchNames(base, NameOrder::Keyed, "гал"), (std::vector<std::string>{"Галактика", "Галактика Два"}));
    // A key left over from before the rename would still find the row under its old name.
    EXPECT_TRUE(SearchNames(base, NameOrder::Keyed, "apple").empty());
    EXPECT_EQ(SearchNames(base, NameOrder::Keyed, ""),
              (std::vector<std::string>{"zenith ONE", "Галактика", "Галактика Два", "Ёлка Plus"}));
    // What Vorlin wrote reads back in the shell, keys and all.
    EXPECT_EQ(SqliteShell(path, "SELECT count(*) FROM vorlins WHERE reciever_key IS NULL;"), "0\n");
}

// Bases made elsewhere: three columns by plain SQL, or by an earlier Vorlin
// with an index on its own collation.
TEST_F(ReceiverBaseTest, ABaseWithoutSearchPartsGetsThemOnceAndKeepsEveryRow)
{
    base.Close();
    fs::remove(path);
    // The ids are out of order with gaps, and one name is NULL, so renumbering or dropping a row
    // while keys are added would show in the listing below.
    SqliteShell(path, "CREATE TABLE vorlins (reciever_id INTEGER PRIMARY KEY, reciever_name TEXT, reciever_codes TEXT);\n"
                "INSERT INTO vorlins VALUES (7, 'beta', 'b'), (3, 'Alpha', 'a'), (9, NULL, 'no name');\n");
    ASSERT_EQ(OpenReceiverBase(base, path), NameOrder::Keyed);
    // "beta" contains an a but does not begin with one, so a prefix search leaves it out.
    EXPECT_EQ(SearchNames(base, NameOrder::Keyed, "a"), std::vector<std::string>{"Alpha"});
    base.Close();
    EXPECT_EQ(SqliteShell(path, "SELECT reciever_id, reciever_name, reciever_codes FROM vorlins ORDER BY reciever_id;"),
              "3|Alpha|a\n7|beta|b\n9||no name\n");
    const std::string schema = SqliteShell(path, ".schema vorlins");
    for (const char* part : {"reciever_key", "vorlins_by_key", "vorlins_unkeyed", "vorlins_renamed"})
        EXPECT_NE(schema.find(part), std::string::npos) << part << " in\n" << schema;
    EXPECT_EQ(schema.find("UNICODE_NOCASE"), std::string::npos) << schema;

    // A second open changes nothing.
    ASSERT_EQ(OpenReceiverBase(base, path), NameOrder::Keyed);
    base.Close();
    EXPECT_EQ(SqliteShell(path, ".schema vorlins"), schema);

    // An earlier version's base: its collated index goes, the shell can count again.
    fs::remove(path);
    {
        db::Connection old;
        old.Open(path.string(), db::OpenMode::Create);
        // This goes through db::Connection because the shell does not know UNICODE_NOCASE and
        // could not create the index.
        old.Execute("CREATE TABLE vorlins (reciever_id INTEGER PRIMARY KEY AUTOINCREMENT, reciever_name TEXT,"
                    " reciever_codes TEXT);"
                    "CREATE INDEX vorlins_by_name ON vorlins (reciever_name COLLATE UNICODE_NOCASE);"
                    "INSERT INTO vorlins (reciever_name, reciever_codes) VALUES ('Орбита', '1');");
    }
    ASSERT_EQ(OpenReceiverBase(base, path), NameOrder::Keyed);
    EXPECT_EQ(SearchNames(base, NameOrder::Keyed, "ОРБ"), std::vector<std::string>{"Орбита"});
    base.Close();
    EXPECT_EQ(SqliteShell(path, "SELECT count(*) FROM vorlins;"), "1\n");
}

TEST_F(ReceiverBaseTest, AReadOnlyBaseIsSearchedWithoutWritingIt)
{
    base.Close();
    fs::remove(path);
    SqliteShell(path, "CREATE TABLE vorlins (reciever_id INTEGER PRIMARY KEY, reciever_name TEXT, reciever_codes TEXT);\n"
                "INSERT INTO vorlins VALUES (1, 'ёлка', ''), (2, 'Ель', ''), (3, 'жук', ''), (4, 'ЕЖ', '');\n");
    const std::string before = SqliteShell(path, ".schema");
    // Keys cannot be added to a read-only file, so the open reports the collated order, and
    // SearchNames must be told the same.
    ASSERT_EQ(OpenReceiverBase(base, path, db::OpenMode::ReadOnly), NameOrder::Collated);
    // By code point ё comes after я, which would put ёлка behind жук. The collation places it
    // right after the names on е.
    EXPECT_EQ(SearchNames(base, NameOrder::Collated, ""), (std::vector<std::string>{"ЕЖ", "Ель", "ёлка", "жук"}));
    // For the search е and ё are different letters, so ёлка is not found.
    EXPECT_EQ(SearchNames(base, NameOrder::Collated, "е"), (std::vector<std::string>{"ЕЖ", "Ель"}));
    base.Close();
    EXPECT_EQ(SqliteShell(path, ".schema"), before);

    // Once a writable open gave it keys, a read-only open uses them.
    OpenReceiverBase(base, path);
    base.Close();
    ASSERT_EQ(OpenReceiverBase(base, path, db::OpenMode::ReadOnly), NameOrder::Keyed);
    EXPECT_EQ(SearchNames(base, NameOrder::Keyed, "Ё"), std::vector<std::string>{"ёлка"});
}

} // namespace
} // namespace vorlin::app::testing
