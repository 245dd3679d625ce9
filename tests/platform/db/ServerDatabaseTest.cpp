// The connection and query objects on both engines: the same statements
// give the same answers from a file and from a server the test starts.
#include "platform/db/Database.h"

#include "tests/support/PostgresServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace vorlin::db {
namespace {

namespace fs = std::filesystem;

TEST(ServerAddressTest, ServerAddressesAreToldFromFileNames)
{
    const std::pair<const char*, bool> cases[] = {
        {"postgresql://desk@db.example/receivers", true},
        {"POSTGRES://db.example", true},
        {"host=/run/postgresql dbname=receivers", true},
        {"service=vorlin", true},
        {"  dbname = 'a b' user=x", true},
        {"db.mdb", false},
        {"/home/user/db.mdb", false},
        {"colour=blue.mdb", false}, // a word libpq does not know
        {"host", false},
        {"", false},
    };
    for (const auto& [target, server] : cases)
        EXPECT_EQ(IsServerAddress(target), server) << target;
}

TEST(ServerAddressTest, PasswordsAreLeftOutOfWhatIsShown)
{
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://desk:s3cret@db.example:5433/receivers", "postgresql://desk@db.example:5433/receivers"},
        {"postgresql://desk@db.example/receivers?password=s3cret&sslmode=require",
         "postgresql://desk@db.example/receivers?sslmode=require"},
        {"postgresql://db.example/receivers?password=s3cret", "postgresql://db.example/receivers"},
        {"postgresql://desk:p%40ss@h/d", "postgresql://desk@h/d"},
        {"host=db.example password=s3cret dbname=receivers", "host=db.example dbname=receivers"},
        {"host=db.example password='s3 cr\\'et' user=desk", "host=db.example user=desk"},
        {"postgresql://desk@db.example/receivers", "postgresql://desk@db.example/receivers"},
    };
    for (const auto& [target, shown] : cases)
        EXPECT_EQ(RedactedAddress(target), shown) << target;
}

class BothEnginesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new testing::PostgresServer(); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vorlin-engines-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A file base and a server base, each with the same table.
    std::vector<std::pair<std::string, std::string>> Bases()
    {
        const std::string file = (folder / "t.db").string();
        Connection c;
        c.Open(file, OpenMode::Create);
        c.Close();
        return {{"file", file}, {"server", server->Address(server->NewDatabase())}};
    }

    static testing::PostgresServer* server;
    fs::path folder;
};
testing::PostgresServer* BothEnginesTest::server = nullptr;

TEST_F(BothEnginesTest, TheSameStatementsGiveTheSameAnswers)
{
    for (const auto& [engine, target] : Bases()) {
        Connection c;
        c.Open(target);
        EXPECT_EQ(c.IsServer(), engine == "server");
        EXPECT_FALSE(c.HasTable("t")) << engine;
        c.Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, note TEXT)");
        EXPECT_TRUE(c.HasTable("t")) << engine;
        Query q(&c);
        q.SetSql("INSERT INTO t (id, name, note) VALUES (:id, :name, :note)");
        const std::tuple<int64_t, const char*, const char*> rows[] = {
            {1, "Apple", "red"}, {2, "Груша", "it's: a ':quoted' -- note"}, {3, "Quote'd", ""}};
        for (const auto& [id, name, note] : rows) {
            q.SetParam("id", id);
            q.SetParam("name", name);
            q.SetParam("note", note);
            EXPECT_EQ(q.Execute(), 1) << engine;
        }
        q.SetSql("UPDATE t SET note = NULL WHERE id = 3");
        EXPECT_EQ(q.Execute(), 1) << engine;

        // A name used twice, a literal with a colon, a cast and comments: only
        // the parameters are parameters.
        q.SetSql("SELECT id, name AS \"Name\", note, ':x' AS literal, CAST(id AS TEXT) || '' AS text_id\n"
                 "FROM t -- :not_a_parameter\n"
                 "WHERE /* :nor_this */ id >= :low AND (id <= :high OR :high < 0) ORDER BY id");
        q.SetParam("low", int64_t(2));
        q.SetParam("high", int64_t(3));
        q.Open();
        ASSERT_EQ(q.FieldCount(), 5) << engine;
        std::vector<std::string> seen;
        for (; !q.Eof(); q.Next())
            seen.push_back(std::string(q.FieldText("ID")) + "|" + std::string(q.FieldText("name")) + "|"
                           + std::string(q.FieldText("note")) + "|" + std::string(q.FieldText("literal")) + "|"
                           + std::string(q.FieldText(4)));
        EXPECT_EQ(seen, (std::vector<std::string>{"2|Груша|it's: a ':quoted' -- note|:x|2", "3|Quote'd||:x|3"})) << engine;
        q.Close();

        // Errors meant for the user, the statement left closed.
        q.SetSql("SELECT name FROM t WHERE id = :id");
        EXPECT_THROW(q.Open(), Error) << engine << ": no value for :id";
        q.SetParam("id", int64_t(1));
        q.SetParam("other", "x");
        EXPECT_THROW(q.Open(), Error) << engine << ": :other is not in the statement";
        EXPECT_FALSE(q.Active());
        q.SetSql("SELECT missing_column FROM nowhere");
        try {
            q.Open();
            ADD_FAILURE() << engine;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("nowhere"), std::string::npos) << engine << ": " << e.what();
        }
        EXPECT_THROW(c.Execute("CREATE TABLE t (id INTEGER)"), Error) << engine << ": already there";
        // The connection still answers after the errors.
        q.SetSql("SELECT count(*) AS n FROM t");
        q.Open();
        EXPECT_EQ(q.FieldText("n"), "3") << engine;
    }
}

TEST_F(BothEnginesTest, AServerThatCannotBeReachedOrRefusesSaysSoWithoutThePassword)
{
    struct Case {
        std::string Target;
        const char* Says;
    } const cases[] = {
        {"host=" + server->SocketFolder() + " dbname=postgres user=tester password=wrong-secret", "password"},
        {"postgresql://tester:wrong-secret@" + std::string("%2Fnonexistent%2Fsocket") + "/postgres", "nonexistent"},
        {"host=" + server->SocketFolder() + " dbname=no_such_base user=postgres password=wrong-secret", "no_such_base"},
    };
    for (const Case& c : cases) {
        Connection connection;
        const auto start = std::chrono::steady_clock::now();
        try {
            connection.Open(c.Target);
            ADD_FAILURE() << c.Target << " opened";
        } catch (const Error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.Says), std::string::npos) << what;
            EXPECT_EQ(what.find("wrong-secret"), std::string::npos) << what;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12)) << c.Target;
        EXPECT_FALSE(connection.Connected());
    }
    // The right password opens.
    Connection right;
    right.Open("host=" + server->SocketFolder() + " dbname=postgres user=tester password=tester-secret");
    EXPECT_TRUE(right.Connected());
}

TEST_F(BothEnginesTest, ReadOnlyOnAServerMeansReadOnlyTransactions)
{
    const std::string base = server->Address(server->NewDatabase());
    Connection writer;
    writer.Open(base);
    writer.Execute("CREATE TABLE t (id INTEGER)");
    Connection reader;
    reader.Open(base, OpenMode::ReadOnly);
    EXPECT_TRUE(reader.ReadOnly());
    EXPECT_FALSE(writer.ReadOnly());
    EXPECT_THROW(reader.Execute("INSERT INTO t VALUES (1)"), Error);
    Query q(&reader);
    q.SetSql("SELECT count(*) AS n FROM t");
    q.Open();
    EXPECT_EQ(q.FieldText("n"), "0");
}

} // namespace
} // namespace vorlin::db
