// The receiver base on a PostgreSQL server the test starts: the same rows
// in the same order as the file base for every typed text, keys made for
// rows others write, and what opening checks.
#include "app/Import.h"
#include "app/ReceiverBase.h"
#include "app/Updates.h"
#include "platform/xml/XmlDocument.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/NginxServer.h"
#include "tests/support/PostgresServer.h"

#include <chrono>
#include <functional>
#include <thread>

namespace vorlin::app::testing {
namespace {

// Names are the prefix plus a number from zero: "twice " with 2 gives "twice 0" and "twice 1". The
// prefix goes into the XML unescaped, so it must hold no markup characters. Equal arguments give
// equal text, which the test of the update lock relies on.
std::string AddsDocument(const std::string& prefix, int count)
{
    std::string document = "<update_list>";
    for (int i = 0; i < count; ++i)
        document += "<rec id='0' op='add'><reciever>" + prefix + std::to_string(i) + "</reciever><code>c</code></rec>";
    return document + "</update_list>";
}

// One server serves the whole suite, and each test keeps to itself by asking it for new databases.
// The pointer is set only between the suite's set-up and tear-down, so nothing may use it from a
// static initializer.
class ServerBaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new vorlin::testing::PostgresServer(); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    // A server base made from the server schema, holding these receivers.
    std::string MakeServerBase(const std::vector<Receiver>& receivers)
    {
        // Callers get the address and not this connection, so each test opens the base itself and
        // can put several connections on it.
        const std::string address = server->Address(server->NewDatabase());
        db::Connection c;
        c.Open(address);
        c.Execute(std::string(ServerReceiverSchema()));
        Insert(c, receivers);
        return address;
    }
    // Gives only a name and codes. The same statement therefore also fits a table that has no key
    // column, and the keys are left to a later open or to RefreshNameKeys.
    static void Insert(db::Connection& c, const std::vector<Receiver>& receivers)
    {
        db::Query insert(&c);
        for (const Receiver& r : receivers) {
            insert.SetSql(kInsertStatement);
            insert.SetParam("rec_name", r.Name);
            insert.SetParam("rec_code", r.Codes);
            insert.Execute();
        }
    }

    static vorlin::testing::PostgresServer* server;
};
vorlin::testing::PostgresServer* ServerBaseTest::server = nullptr;

TEST_F(ServerBaseTest, EveryTypedTextFindsWhatTheFileBaseFinds)
{
    // The names cover what two databases may treat differently: pairs that differ in case, Ё
    // beside е, Greek letters, ß beside SS, an empty name, and characters with a meaning in LIKE
    // patterns, regular expressions or quoted strings.
    const std::vector<Receiver> receivers = {
        {"Apple", "1"},      {"apple", "2"},        {"APPLE TV", "3"},    {"Галактика", "4"}, {"галактика два", "5"},
        {"Ёлка Plus", "6"},  {"ель", "7"},          {"Ель", "8"},         {"ежевика", "9"},   {"50% off", "10"},
        {"a_b", "11"},       {"axb", "12"},         {"O'Neil", "13"},     {"zenith ONE", "14"}, {"Ωmega", "15"},
        {"ωMEGA 2", "16"},   {"Straße", "17"},      {"STRASSE", "18"},    {"", "19"},         {"x.y*z", "20"},
        {"(paren)", "21"},   {"back\\slash", "22"}, {"ЁЖ", "23"},         {"е", "24"},        {"ё", "25"}};
    const fs::path file = fs::temp_directory_path() / ("vorlin-parity-" + std::to_string(::getpid()) + ".mdb");
    fs::remove(file);
    WriteBase(file, receivers);
    db::Connection fileBase, serverBase;
    const NameOrder fileOrder = OpenReceiverBase(fileBase, file);
    const NameOrder serverOrder = OpenReceiverBase(serverBase, MakeServerBase(receivers));
    // The two bases report different orders, and each search below must be given the one that
    // belongs to its connection.
    ASSERT_EQ(fileOrder, NameOrder::Keyed);
    ASSERT_EQ(serverOrder, NameOrder::ServerKeyed);
    // Some answers spelled out, so that the comparison below compares something.
    EXPECT_EQ(SearchNames(fileBase, fileOrder, "ел"), (std::vector<std::string>{"Ель", "ель"}));
    // The one-letter name comes first, then the longer ones by their second letter, ж before л.
    // None of the names on е is among them.
    EXPECT_EQ(SearchNames(fileBase, fileOrder, "ё"), (std::vector<std::string>{"ё", "ЁЖ", "Ёлка Plus"}));
    // An underscore in the typed text stands for any one character, so "a_" finds every name on a
    // with at least two characters, not just a_b. By the same rule "_" alone needs one character,
    // which leaves 24 of the 25 names.
    EXPECT_EQ(SearchNames(fileBase, fileOrder, "a_"), (std::vector<std::string>{"a_b", "Apple", "apple", "APPLE TV", "axb"}));
    EXPECT_EQ(SearchNames(fileBase, fileOrder, "_").size(), receivers.size() - 1) << "every name but the empty one";
    for (const char* typed : {"", "a", "AP", "apple ", "гал", "ГАЛАКТИКА Д", "Ё", "ё", "е", "Е", "ел", "ЕЛЬ", "%",
                              "_", "a_", "a\\_", "5", "50%", "50% o", "%tv", "%о%", "_л", "o'", "x.", "x.y*", "(",
                              "back\\", "ω", "Ω", "straß", "strasse", "z\xF4\x8F\xBF\xBF", "nothing here", "'; --"}) {
        // The file base supplies the expected list, so both the names and their order must agree.
        // Codes are not compared here.
        EXPECT_EQ(SearchNames(serverBase, serverOrder, typed), SearchNames(fileBase, fileOrder, typed)) << "typed: " << typed;
    }
    fileBase.Close();
    fs::remove(file);
}

TEST_F(ServerBaseTest, RowsWrittenByOthersGetTheirKeysAndRenamesAreFoundAgain)
{
    const std::string address = MakeServerBase({{"Orbita", "1"}});
    db::Connection base;
    ASSERT_EQ(OpenReceiverBase(base, address), NameOrder::ServerKeyed);
    // Another program: a new row without a key, a rename of a keyed one.
    db::Connection other;
    other.Open(address);
    Insert(other, {{"Ёлка", "2"}});
    other.Execute("UPDATE vorlins SET reciever_name = 'Zenith' WHERE reciever_name = 'Orbita'");
    // The base was opened before the other program wrote, so the keys made at opening do not cover
    // these rows. This call brings them up to date on the open connection.
    RefreshNameKeys(base);
    EXPECT_EQ(SearchNames(base, NameOrder::ServerKeyed, "ёл"), std::vector<std::string>{"Ёлка"});
    EXPECT_EQ(SearchNames(base, NameOrder::ServerKeyed, "z"), std::vector<std::string>{"Zenith"});
    // The rename has to replace the old key, or the row would still answer to its former name.
    EXPECT_EQ(SearchNames(base, NameOrder::ServerKeyed, "orb"), std::vector<std::string>{});
}

TEST_F(ServerBaseTest, OpeningAServerBaseChecksItAndMakesWhatSearchNeedsOnce)
{
    // A base made by another program: no key column, no indexes, no trigger.
    const std::string address = server->Address(server->NewDatabase());
    {
        db::Connection c;
        c.Open(address);
        c.Execute("CREATE TABLE vorlins (reciever_id SERIAL PRIMARY KEY, reciever_name TEXT, reciever_codes TEXT)");
        Insert(c, {{"Орбита", "1"}, {"Alpha", "2"}});
    }
    db::Connection base;
    // Both rows were there before the key column was, so the searches below find them only if
    // opening also filled in keys for existing rows.
    ASSERT_EQ(OpenReceiverBase(base, address), NameOrder::ServerKeyed);
    EXPECT_EQ(SearchNames(base, NameOrder::ServerKeyed, "ОРБ"), std::vector<std::string>{"Орбита"});
    EXPECT_EQ(SearchNames(base, NameOrder::ServerKeyed, ""), (std::vector<std::string>{"Alpha", "Орбита"}));
    // Closed here so that the later checks of Connected() speak of the failed open and not of this
    // one.
    base.Close();

    // A base without the table: the same question as a missing file.
    const std::string empty = server->Address(server->NewDatabase());
    // Caught by hand rather than with EXPECT_THROW because the message is checked as well.
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        OpenReceiverBase(base, empty);
        ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
        EXPECT_NE(std::string(e.what()).find("has no table vorlins"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(base.Connected());

    // A role that may read but not change the schema: the server's message, nothing made.
    const std::string plain = server->Address(server->NewDatabase());
    {
        db::Connection c;
        c.Open(plain);
        // The table lacks the key column, so opening has to alter it, and in PostgreSQL that takes
        // ownership. SELECT alone lets the role find the table but not prepare it.
        c.Execute("CREATE TABLE vorlins (reciever_id SERIAL PRIMARY KEY, reciever_name TEXT, reciever_codes TEXT);"
                  "GRANT SELECT ON vorlins TO tester");
    }
    // Cuts the database name out of the owner's address, which must be in key=value form with user
    // right after dbname. The 7 is the length of "dbname=". In "host=/tmp dbname=base1 user=x" the
    // key starts at 10 and " user" at 22, so 22 - 10 - 7 = 5 characters are taken from position
    // 17: "base1".
    const std::string asTester = "host=" + server->SocketFolder() + " dbname=" + plain.substr(plain.find("dbname=") + 7,
                                                                                                plain.find(" user") - plain.find("dbname=") - 7)
                                 + " user=tester password=tester-secret";
    try {
        OpenReceiverBase(base, asTester);
        ADD_FAILURE() << "prepared without rights";
    } catch (const db::Error& e) {
        // PostgreSQL refuses with "must be owner of table", and the error has to pass that reason
        // on.
        EXPECT_NE(std::string(e.what()).find("owner"), std::string::npos) << e.what();
        // The connection string holds the password, so an error that quoted the string whole would
        // show it to the user.
        EXPECT_EQ(std::string(e.what()).find("tester-secret"), std::string::npos) << e.what();
    }
    db::Connection check;
    // Looked at through the first role's address, since the tester's open was refused.
    check.Open(plain);
    EXPECT_FALSE(check.HasTable("nothing"));
    db::Query q(&check);
    // The table was made with three columns. A fourth would mean that part of the preparation was
    // kept after the refusal.
    q.SetSql("SELECT count(*) AS n FROM information_schema.columns WHERE table_name = 'vorlins'");
    q.Open();
    EXPECT_EQ(q.FieldText("n"), "3") << "no key column was half-made";
}

TEST_F(ServerBaseTest, UpdatesRunOnTheServerAsOnTheFile)
{
    const std::string address = MakeServerBase({{"Orbita", "1"}, {"Zebra 2", "z"}, {"Галактика", "старый"}});
    db::Connection base;
    ASSERT_EQ(OpenReceiverBase(base, address), NameOrder::ServerKeyed);
    db::Query query(&base);
    std::vector<std::string> shown;
    // The third record brings a new name, so only its id ties it to Галактика, the third receiver
    // inserted. The first record also checks that an escaped ampersand reaches the base as a plain
    // one.
    const UpdateCounts counts = RunRecords(
        xml::Document::Parse("<update_list>\r\n"
                             "<rec id='0' op='add'>\r\n<reciever>Orbitex &amp; Co</reciever>\r\n<code>Menu: 1\r\nReset: 2</code>\r\n</rec>\r\n"
                             "<rec id='2' op='del'>\r\n<reciever>Zebra 2</reciever>\r\n<code>z</code>\r\n</rec>\r\n"
                             "<rec id='3' op='upd'>\r\n<reciever>Галактика Про</reciever>\r\n<code>новый</code>\r\n</rec>\r\n"
                             "</update_list>"),
        query, [&](const std::string& text) {
            // All reported texts are kept because the last of them must be the summary of the
            // counts that were returned.
            shown.push_back(text);
            return true;
        });
    EXPECT_EQ(counts.Added, 1);
    EXPECT_EQ(counts.Deleted, 1);
    // The run added one name and changed another, so the keys are brought up to date before
    // anything is searched.
    RefreshNameKeys(base);
    EXPECT_EQ(SearchNames(base, NameOrder::ServerKeyed, ""), (std::vector<std::string>{"Orbita", "Orbitex & Co", "Галактика Про"}));
    EXPECT_EQ(SearchNames(base, NameOrder::ServerKeyed, "галактика п"), std::vector<std::string>{"Галактика Про"});
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), SummaryText(counts));
}

} // namespace
} // namespace vorlin::app::testing

namespace vorlin::app::testing {
namespace {

// The main window on a server base named by $VORLIN_DB.
class ServerWindowTest : public MainWindowTest {
protected:
    // MigrateTest inherits these two functions and the pointer. GoogleTest calls them once for
    // each suite, one suite after the other, so each suite gets a server of its own in the same
    // variable.
    static void SetUpTestSuite() { server = new vorlin::testing::PostgresServer(); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // Opens the window and runs its pending messages, so callers can look at the list and the
    // boxes at once. Whatever a dialog is to be answered with must be set before this call,
    // because the base is opened within it.
    TfrmMain* ShowOn(const std::string& address)
    {
        // Has to be set before the window is made and shown, or the window would not open this
        // base.
        Environment.Set("VORLIN_DB", address);
        App->Initialize({"vorlin"});
        form = new TfrmMain(App.get());
        App->AddForm(form);
        form->Show();
        App->ProcessMessages();
        return form;
    }
    static vorlin::testing::PostgresServer* server;
};
vorlin::testing::PostgresServer* ServerWindowTest::server = nullptr;

TEST_F(ServerWindowTest, TheWindowListsSearchesAndShowsAServerBase)
{
    const std::string address = server->Address(server->NewDatabase());
    {
        // These rows are written without OpenReceiverBase, so the window's own open has to make
        // them searchable.
        db::Connection c;
        c.Open(address);
        c.Execute(std::string(ServerReceiverSchema()));
        db::Query insert(&c);
        for (const auto& [name, codes] : std::vector<std::pair<std::string, std::string>>{
                 {"Галактика Мини", "Код: 1\nСброс: 0000"}, {"apple Box", "A"}, {"Apple TV", "B"}}) {
            insert.SetSql(kInsertStatement);
            insert.SetParam("rec_name", name);
            insert.SetParam("rec_code", codes);
            insert.Execute();
        }
    }
    ShowOn(address);
    ASSERT_TRUE(form->dbConnection->Connected());
    // Case does not count in the order: after "apple " the b of Box comes before the T of TV. By
    // bytes the capital A would have put Apple TV first.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"apple Box", "Apple TV", "Галактика Мини"}));
    Search("ГАЛ");
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Галактика Мини"});
    Pick("Галактика Мини");
    // The line break inside the codes must come through the server and the window unchanged.
    EXPECT_EQ(form->lblCodes->Caption(), "Код: 1\nСброс: 0000");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(ServerWindowTest, AServerThatCannotBeReachedOffersABaseFileInstead)
{
    // The file and the answer are prepared first, because the failed connection and the question
    // both happen inside ShowOn.
    MakeBase({{"From the file", "1"}});
    AnswerDialog({BasePath().string(), "<enter>"}); // the base file picked
    // The %2F are encoded slashes, so the host is the socket folder /nonexistent/socket. With no
    // such folder the connection fails without any network.
    ShowOn("postgresql://desk:secret-word@%2Fnonexistent%2Fsocket/team");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find("Cannot connect to"), std::string::npos) << Boxes[0].Text;
    EXPECT_NE(Boxes[0].Text.find("Open a receiver base file instead?"), std::string::npos) << Boxes[0].Text;
    // The address contains a password, and the text of the box must not repeat it.
    EXPECT_EQ(Boxes[0].Text.find("secret-word"), std::string::npos) << Boxes[0].Text;
    ASSERT_TRUE(form->dbConnection->Connected());
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"From the file"});
    EXPECT_EQ(form->OpenFile->Filter(), "DB Update|*.dbu") << "the update files' dialog as it was";
}

TEST_F(ServerWindowTest, AServerBaseWithoutTheTableIsOfferedOne)
{
    const std::string address = server->Address(server->NewDatabase());
    ShowOn(address); // the box is answered with its first button, yes
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find("Create an empty receiver base"), std::string::npos) << Boxes[0].Text;
    ASSERT_TRUE(form->dbConnection->Connected());
    EXPECT_TRUE(ListedNames().empty());
    // Asked through the window's own connection, so the new table is in the database the window
    // goes on using.
    EXPECT_TRUE(form->dbConnection->Database().HasTable("vorlins"));
}

} // namespace
} // namespace vorlin::app::testing

namespace vorlin::app::testing {
namespace {

class MigrateTest : public ServerWindowTest {
protected:
    // id, name and codes of every receiver, by id.
    static std::vector<std::string> Rows(const std::string& base)
    {
        // Opened plainly and not with OpenReceiverBase, so looking at a base adds no keys or
        // columns to it. The same code reads a file path or a server address.
        db::Connection c;
        c.Open(base);
        db::Query q(&c);
        q.SetSql("SELECT reciever_id, reciever_name, reciever_codes FROM vorlins ORDER BY reciever_id");
        std::vector<std::string> rows;
        // A receiver with empty codes keeps its last separator, as in "4|O'Neil "Box"|", so a
        // missing field still shows in the comparison.
        for (q.Open(); !q.Eof(); q.Next())
            rows.push_back(std::string(q.FieldText(0)) + "|" + std::string(q.FieldText(1)) + "|"
                           + std::string(q.FieldText(2)));
        return rows;
    }
};

TEST_F(MigrateTest, EveryReceiverGoesWithItsIdBothWaysAndBetweenServers)
{
    // A file base with gaps in its ids, Cyrillic names and codes of many lines.
    const fs::path file = folder / "source.mdb";
    WriteBase(file, {{"Галактика Мини", "Код: 1\nСброс: 0000\nМеню: 7"}, {"gone", "x"}, {"Ёлка Plus", "a\r\nb"},
                     {"O'Neil \"Box\"", ""}});
    {
        db::Connection c;
        c.Open(file.string());
        // Leaves the ids 1, 3 and 4. A copy that numbered its rows afresh would have 1, 2 and 3
        // and fail the comparison.
        c.Execute("DELETE FROM vorlins WHERE reciever_name = 'gone'");
    }
    const std::vector<std::string> expected = Rows(file.string());
    // Makes sure that the comparisons below are not between empty lists.
    ASSERT_EQ(expected.size(), 3u);

    const std::string server1 = server->Address(server->NewDatabase()), server2 = server->Address(server->NewDatabase());
    const fs::path back = folder / "back.mdb";
    // Each step starts from the base the step before it filled, so a value damaged on the way
    // stays damaged. All three targets are compared with the first file and not with their direct
    // source.
    const struct {
        std::string From, To;
    } steps[] = {{file.string(), server1}, {server1, server2}, {server2, back.string()}};
    for (const auto& step : steps) {
        EXPECT_EQ(MigrateBase(step.From, step.To), 3) << step.To;
        EXPECT_EQ(Rows(step.To), expected) << step.To;
    }
    // The copies are searchable at once, and new receivers get new ids.
    db::Connection copy;
    ASSERT_EQ(OpenReceiverBase(copy, server2), NameOrder::ServerKeyed);
    db::Query q(&copy);
    q.SetSql(kInsertStatement);
    q.SetParam("rec_name", "Новый");
    q.SetParam("rec_code", "1");
    q.Execute();
    q.SetSql("SELECT max(reciever_id) AS id FROM vorlins");
    q.Open();
    // The highest copied id is 4. PostgreSQL does not advance a serial column's sequence when rows
    // are written with their ids given, so the migration has to move it on. Otherwise new rows
    // would be numbered from 1 and collide with copied ones.
    EXPECT_EQ(q.FieldText("id"), "5");
}

TEST_F(MigrateTest, AnAccessFileIsImportedIntoAServerBase)
{
    const std::string base = server->Address(server->NewDatabase());
    ImportColumns columns{"DateTest", "IDCol", "ShortTextCol", "LongTextCol"};
    // The returned count is what the import reports, and the rows read back below are what it
    // stored. Both have to be six.
    EXPECT_EQ(ImportAccessBase(std::string(VORLIN_FIXTURES) + "/jet/DateTestDatabase.mdb", base, columns), 6);
    EXPECT_EQ(Rows(base).size(), 6u);
}

TEST_F(MigrateTest, ATargetThatHoldsReceiversIsLeftAsItWas)
{
    const fs::path file = folder / "source.mdb";
    WriteBase(file, {{"A", "1"}, {"B", "2"}});
    const std::string full = server->Address(server->NewDatabase());
    // The first migration into the empty database succeeds, and that is what makes it a target
    // holding receivers for the loop below.
    MigrateBase(file.string(), full);
    const std::vector<std::string> before = Rows(full);
    // The second target is the source file itself. It holds receivers too, so it is refused in the
    // same way.
    for (const std::string& target : {full, file.string()}) {
        EXPECT_THROW(MigrateBase(file.string(), target), db::Error) << target;
    }
    EXPECT_EQ(Rows(full), before);
    // A source that cannot be read leaves the target untouched too.
    const std::string empty = server->Address(server->NewDatabase());
    // The source has to prove readable before anything is made in the target, so not even an empty
    // table may be left there.
    EXPECT_THROW(MigrateBase((folder / "missing.mdb").string(), empty), db::Error);
    db::Connection c;
    c.Open(empty);
    EXPECT_FALSE(c.HasTable("vorlins"));
}

} // namespace
} // namespace vorlin::app::testing

namespace vorlin::app::testing {
namespace {

TEST_F(ServerWindowTest, ChangesFromAnotherDeskShowAndKeepWhatTheUserHas)
{
    const std::string address = server->Address(server->NewDatabase());
    {
        db::Connection c;
        c.Open(address);
        c.Execute(std::string(ServerReceiverSchema()));
        db::Query insert(&c);
        for (int i = 0; i < 60; ++i) {
            insert.SetSql(kInsertStatement);
            // Starting at 100 keeps all numbers three digits wide, so the order of names is the
            // order of numbers, from Orbita 100 to Orbita 159. Orbita 125 gets "code 25".
            insert.SetParam("rec_name", "Orbita " + std::to_string(100 + i));
            insert.SetParam("rec_code", "code " + std::to_string(i));
            insert.Execute();
        }
    }
    ShowOn(address);
    Search("orb");
    form->lvRecievers->Scroll(20);
    const int top = form->lvRecievers->TopIndex();
    // If the list still stood at its top, the later check that the position was kept would prove
    // nothing.
    ASSERT_GT(top, 0);
    Pick("Orbita 125");
    // Text in a field that has nothing to do with the search, to show that following the other
    // desk leaves unfinished input alone.
    form->edtAdminName->SetText("being typed");
    ASSERT_EQ(form->lblCodes->Caption(), "code 25");

    // The other desk: a new matching receiver, new codes for the shown one.
    db::Connection other;
    other.Open(address);
    // "Orbita 099" sorts ahead of all the others, so every listed row moves down by one while the
    // selected one also gets new codes.
    other.Execute("INSERT INTO vorlins (reciever_name, reciever_codes) VALUES ('Orbita 099', 'new');"
                  "UPDATE vorlins SET reciever_codes = 'changed' WHERE reciever_name = 'Orbita 125'");
    // Waits for a change in at most 100 rounds. Each moves the test screen's clock on by 260, runs
    // what has become due, and sleeps 10 ms of real time so that work outside this thread can
    // proceed. That is about a second of sleep before it gives up, and the condition is asked once
    // more at the end.
    auto follow = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            Screen->AdvanceClock(260);
            App->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    };
    ASSERT_TRUE(follow([&] { return ListedNames().size() == 61; }));
    EXPECT_EQ(ListedNames().front(), "Orbita 099");
    EXPECT_EQ(form->edtName->Text(), "orb");
    ASSERT_NE(form->lvRecievers->Selected(), nullptr);
    // The selection has to follow the receiver and not its place. Orbita 125 moved from index 25
    // to 26, and a selection kept by index would now be on Orbita 124.
    EXPECT_EQ(form->lvRecievers->Selected()->SubItems.at(0), "Orbita 125");
    EXPECT_EQ(form->lblCodes->Caption(), "changed");
    // The same top index, though a row was put in above it: the list must not jump back to its
    // start when it is filled again.
    EXPECT_EQ(form->lvRecievers->TopIndex(), top);
    EXPECT_EQ(form->edtAdminName->Text(), "being typed");

    // The shown receiver deleted elsewhere: its codes go.
    other.Execute("DELETE FROM vorlins WHERE reciever_name = 'Orbita 125'");
    ASSERT_TRUE(follow([&] { return ListedNames().size() == 60; }));
    EXPECT_EQ(form->lblCodes->Caption(), "");
    EXPECT_TRUE(Boxes.empty());
}

} // namespace
} // namespace vorlin::app::testing

namespace vorlin::app::testing {
namespace {


TEST_F(ServerBaseTest, EveryDeskSharesWhatTheBaseLastFetched)
{
    vorlin::testing::NginxServer endpoint;
    endpoint.Serve(AddsDocument("fetched ", 3));
    const std::string url = endpoint.BaseUrl() + "/future/vl_update/update.php?last_update=0";
    const std::string address = MakeServerBase({});
    // Two connections stand for two desks. What they share is the database, so what one remembers
    // reaches the other only through it.
    db::Connection first, second;
    OpenReceiverBase(first, address);
    OpenReceiverBase(second, address);
    const FetchedUpdate fetched = FetchUpdate(first, url);
    ASSERT_FALSE(fetched.Unchanged);
    db::Query query(&first);
    RunRecords(xml::Document::Parse(fetched.Document), query, [](const std::string&) { return true; });
    // Done after the records have run. Were it done before, a run that failed would leave its
    // document remembered, and the next fetch would call it unchanged.
    RememberFetch(first, url, fetched);
    // The other desk polls: unchanged, one small answer, nothing applied twice.
    EXPECT_TRUE(FetchUpdate(second, url).Unchanged);
    // One more record makes it a different document at the same address, so what was remembered
    // must no longer count as current.
    endpoint.Serve(AddsDocument("fetched ", 4));
    EXPECT_FALSE(FetchUpdate(second, url).Unchanged);
}

TEST_F(ServerBaseTest, TheSameUpdateAtOnceOnTwoDesksIsRefusedToTheSecond)
{
    const std::string address = MakeServerBase({});
    db::Connection first, second;
    OpenReceiverBase(first, address);
    OpenReceiverBase(second, address);
    const std::string document = AddsDocument("twice ", 2), other = AddsDocument("other ", 2);
    {
        // The lock is held until the end of this block and belongs to the document's text, not to
        // the whole base.
        UpdateLock applying(first, document);
        try {
            // The constructor has to throw and not wait, since the first lock is held by this same
            // thread and waiting would never end.
            UpdateLock again(second, document);
            ADD_FAILURE() << "the same document was let through twice at once";
        } catch (const db::Error& e) {
            EXPECT_NE(std::string(e.what()).find("Another desk is applying this update"), std::string::npos) << e.what();
        }
        // A temporary that ends with its statement, so this lock is given back at once.
        EXPECT_NO_THROW(UpdateLock(second, other)) << "another document goes on";
    }
    EXPECT_NO_THROW(UpdateLock(second, document)) << "let go when the first run ended";
    // Fetched by both: the second sees the first applied it meanwhile.
    const FetchedUpdate fetched{false, document, "\"etag-1\"", "Mon, 14 Dec 2026 10:00:00 GMT"};
    // The document has been locked twice by now but never remembered, and holding the lock alone
    // must not count as having applied it.
    EXPECT_FALSE(AlreadyApplied(second, "http://u", fetched));
    RememberFetch(first, "http://u", fetched);
    EXPECT_TRUE(AlreadyApplied(second, "http://u", fetched));
}

TEST_F(ServerBaseTest, TwoDesksApplyingAtOnceLoseNothing)
{
    const std::string address = MakeServerBase({});
    // Each thread makes its own connection and query and shares only the address, which is read
    // and not changed. The joins below keep it alive for as long as the threads need it.
    auto desk = [&](const std::string& prefix) {
        db::Connection base;
        OpenReceiverBase(base, address);
        db::Query query(&base);
        RunRecords(xml::Document::Parse(AddsDocument(prefix, 300)), query, [](const std::string&) { return true; });
    };
    std::thread first(desk, "first "), second(desk, "second ");
    first.join();
    second.join();
    db::Connection base;
    // Opened after both runs have ended, so the names they added have keys by the time they are
    // searched.
    OpenReceiverBase(base, address);
    EXPECT_EQ(SearchNames(base, NameOrder::ServerKeyed, "first ").size(), 300u);
    EXPECT_EQ(SearchNames(base, NameOrder::ServerKeyed, "second ").size(), 300u);
}

TEST_F(ServerBaseTest, AServerLostMidRunSaysSoKeepsWhatCommittedAndTheNextActionReconnects)
{
    const std::string address = MakeServerBase({});
    db::Connection base;
    OpenReceiverBase(base, address);
    db::Query query(&base);
    std::vector<std::string> shown;
    int statements = 0;
    std::string error;
    try {
        RunRecords(xml::Document::Parse(AddsDocument("row ", 10)), query, [&](const std::string& text) {
            shown.push_back(text);
            // The callback runs ahead of each statement, so on its fourth call three adds are
            // already done. The counter equals 4 only once, and the server is restarted only that
            // time.
            if (++statements == 4)
                server->Restart(); // the server goes away before the fourth statement runs
            return true;
        });
        ADD_FAILURE() << "the run went on without its server";
    } catch (const db::Error& e) {
        error = e.what();
    }
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find("connection to the server was lost"), std::string::npos) << error;
    // The next action makes the connection again; the three rows before stay.
    RefreshNameKeys(base);
    // Three means that each add was committed by itself: row 0, row 1 and row 2. None would mean
    // that the loss undid the whole run, and a fourth that the interrupted statement was carried
    // out after all.
    EXPECT_EQ(SearchNames(base, NameOrder::ServerKeyed, "row ").size(), 3u) << error;
}

} // namespace
} // namespace vorlin::app::testing
