#include "app/ReceiverBase.h"
#include "tests/app/MainWindowFixture.h"

namespace vorlin::app::testing {
namespace {

// What SQLite plans for a statement, one line per step.
std::string Plan(db::Connection& c, const Statement& s)
{
    db::Query q(&c);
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
        path = fs::temp_directory_path() / ("vorlin-base-" + std::to_string(::getpid()) + ".mdb");
        fs::remove(path);
        WriteBase(path, {{"Apple", "1"}, {"Галактика", "2"}});
        base.Open(path.string());
    }
    void TearDown() override
    {
        base.Close();
        fs::remove(path);
    }
    fs::path path;
    db::Connection base;
};

TEST_F(ReceiverBaseTest, ListingAndPrefixSearchWalkTheNameIndex)
{
    for (const char* typed : {"", "a", "ap", "гал", "Ёл", "z\xF4\x8F\xBF\xBF"}) {
        std::string plan = Plan(base, SearchStatement(typed));
        EXPECT_NE(plan.find("USING COVERING INDEX vorlins_by_name"), std::string::npos) << typed << ":\n" << plan;
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << typed << ":\n" << plan; // no sort step
    }
    std::string plan = Plan(base, SearchStatement("ap"));
    EXPECT_NE(plan.find(">?"), std::string::npos) << plan; // a range, not a scan
}

TEST_F(ReceiverBaseTest, TheTypedTextIsAParameterNeverSql)
{
    for (const char* typed : {"'", "x' OR '1'='1", "a\"; DROP TABLE vorlins; --", "%", "_"}) {
        Statement s = SearchStatement(typed);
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
        db::Connection make;
        make.Open(other.string(), db::OpenMode::Create);
        make.Execute("CREATE TABLE x (a)");
    }
    db::Connection wrong;
    EXPECT_THROW(OpenReceiverBase(wrong, other), db::Error);
    EXPECT_FALSE(wrong.Connected());
    fs::remove(other);
}

} // namespace
} // namespace vorlin::app::testing
