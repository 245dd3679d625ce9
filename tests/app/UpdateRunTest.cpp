/*
 * Runs update documents through RunRecords on a real base file, without a window, and checks the
 * texts shown, the error and the rows left. Run parses a document, collects each text through a
 * callback that lets the run go on, and catches the error; Rows then reads the table back. Records
 * are applied one by one, so those before an error stay, and the count is shown only when the
 * whole document has run. Table-driven tests call Fresh before each case, so that new ids start at
 * 4 again.
 */
#include "app/Updates.h"
#include "tests/app/MainWindowFixture.h"

namespace vorlin::app::testing {
namespace {

class UpdateRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = fs::temp_directory_path() / ("vorlin-run-" + std::to_string(::getpid()) + ".mdb");
        Fresh();
    }
    void TearDown() override
    {
        // Closed before the files go, so that the connection no longer holds them.
        base.Close();
        Remove();
    }
    void Remove()
    {
        // SQLite keeps the -wal and -shm files beside a base in write-ahead mode. Left behind,
        // they could be taken for part of the next base of this name. Removing a file that is not
        // there is no error.
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(path.string() + suffix);
    }
    // A new base of three receivers, ids 1 to 3.
    void Fresh()
    {
        // Also reached from SetUp, when base has not been opened yet.
        base.Close();
        Remove();
        WriteBase(path, {{"Apple 1", "a"}, {"Zebra 2", "z"}, {"Галактика 3", "г"}});
        OpenReceiverBase(base, path);
    }

    // Runs a document; the texts shown, in order, and the error that ended it.
    std::vector<std::string> Run(const std::string& document, std::string* error = nullptr)
    {
        std::vector<std::string> shown;
        db::Query query(&base);
        try {
            // Parsing is inside the try as well, so a malformed document ends in the error text
            // with nothing shown.
            RunRecords(xml::Document::Parse(document), query, [&](const std::string& t) {
                shown.push_back(t);
                return true;
            });
        } catch (const std::exception& e) {
            // A test that passes no error string expects none, so the exception goes on and fails
            // it.
            if (!error)
                throw;
            *error = e.what();
        }
        // Returned after an error too, which lets tests see how far the run came.
        return shown;
    }

    std::vector<std::string> Rows()
    {
        db::Query q(&base);
        // Joining with a NULL gives NULL in SQL, so an expected row such as "4:Twin:" also shows
        // that a missing code is stored as empty text.
        q.SetSql("SELECT reciever_id || ':' || reciever_name || ':' || reciever_codes FROM vorlins ORDER BY reciever_id");
        q.Open();
        std::vector<std::string> rows;
        for (; !q.Eof(); q.Next())
            rows.emplace_back(q.FieldText(0));
        return rows;
    }

    fs::path path;
    db::Connection base;
};

TEST_F(UpdateRunTest, AddDelAndUpdShowTheirStepsInOrder)
{
    auto shown = Run("<update_list>\r\n"
                     "<rec id='0' op='add'>\r\n<reciever>Orbitex &amp; Co</reciever>\r\n<code>Menu: 1\r\nReset: 2</code>\r\n</rec>\r\n"
                     "<rec id='2' op='del'>\r\n<reciever>Zebra 2</reciever>\r\n<code>z</code>\r\n</rec>\r\n"
                     "<rec id='3' op='upd'>\r\n<reciever>Галактика Про</reciever>\r\n<code>новый</code>\r\n</rec>\r\n"
                     "</update_list>\r\n");
    // The upd shows its statement but has no part in the closing count. Only the del shows an id.
    EXPECT_EQ(shown, (std::vector<std::string>{kInsertStatement, "2", kDeleteStatement, kUpdateStatement,
                                               "Update complete! 1 added, 1 deleted"}));
    // The new row gets id 4, not the 0 of its record. The \r\n in its code is stored as \n,
    // because the XML parser turns line ends into \n.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:Apple 1:a", "3:Галактика Про:новый", "4:Orbitex & Co:Menu: 1\nReset: 2"}));
}

TEST_F(UpdateRunTest, DocumentsOfOtherShapesReadTheSame)
{
    // The op attribute decides what a record does, whatever the element is called, and names need
    // not be unique. In the last case id 77 matches no row, yet its del still counts as 1 deleted;
    // an upd may even lack the id.
    struct Case {
        const char* what;
        const char* document;
        std::vector<std::string> shown;
        std::vector<std::string> rows;
    } const cases[] = {
        {"empty root", "<update_list/>", {"Update complete! 0 added, 0 deleted"},
         {"1:Apple 1:a", "2:Zebra 2:z", "3:Галактика 3:г"}},
        {"other root and record names, extra element, add's id unused",
         "<changes><change id='99' op='add'><dated>2026-12-13</dated><reciever>New</reciever><code>n</code></change></changes>",
         {kInsertStatement, "Update complete! 1 added, 0 deleted"},
         {"1:Apple 1:a", "2:Zebra 2:z", "3:Галактика 3:г", "4:New:n"}},
        {"two adds of one name, missing elements read as empty",
         "<u><rec op='add'><reciever>Twin</reciever></rec><rec op='add'><code>c</code><reciever>Twin</reciever></rec>"
         "<rec op='add'/></u>",
         {kInsertStatement, kInsertStatement, kInsertStatement, "Update complete! 3 added, 0 deleted"},
         {"1:Apple 1:a", "2:Zebra 2:z", "3:Галактика 3:г", "4:Twin:", "5:Twin:c", "6::"}},
        {"del and upd of a missing id change nothing; del counts",
         "<u><rec id='77' op='del'/><rec id='78' op='upd'><reciever>x</reciever><code>y</code></rec>"
         "<rec op='upd'><reciever>no id</reciever></rec></u>",
         {"77", kDeleteStatement, kUpdateStatement, kUpdateStatement, "Update complete! 0 added, 1 deleted"},
         {"1:Apple 1:a", "2:Zebra 2:z", "3:Галактика 3:г"}},
    };
    for (const Case& c : cases) {
        Fresh();
        EXPECT_EQ(Run(c.document), c.shown) << c.what;
        EXPECT_EQ(Rows(), c.rows) << c.what;
    }
}

TEST_F(UpdateRunTest, AnErrorEndsTheRunWithEarlierRecordsApplied)
{
    // Records are counted from 1 in the messages. An op that is not known, such as ADD, gives an
    // empty statement, which is still shown before it fails.
    struct Case {
        const char* what;
        const char* document;
        std::vector<std::string> shown; // before the error
        const char* error;
        // 4 is the three receivers of Fresh plus the one add before the error; 3 means that
        // nothing was applied.
        size_t rowsAfter;
    } const cases[] = {
        {"no op", "<u><rec op='add'><reciever>A</reciever></rec><rec id='1'/><rec op='add'/></u>",
         {kInsertStatement}, "Could not convert the op attribute of record 2 to text", 4},
        {"del without id", "<u><rec op='add'><reciever>A</reciever></rec><rec op='del'/></u>", {kInsertStatement},
         "Could not convert the id attribute of record 2 to text", 4},
        {"a comment among the records", "<u><rec op='add'/><!-- done --><rec op='add'/></u>", {kInsertStatement},
         "the record is a comment", 4},
        {"upper-case op is another operation", "<u><rec op='add'/><rec op='ADD'><reciever>B</reciever></rec></u>",
         {kInsertStatement, ""}, "The statement is empty", 4},
        {"nested element in code", "<u><rec op='add'/><rec op='add'><code>a<b>c</b></code></rec></u>",
         {kInsertStatement}, "Element does not contain a single text node", 4},
        {"not well-formed: nothing applied", "<u>\n<rec op='add'/>\n<rec op='add'>\n</u>", {}, "Line: 4", 3},
        {"empty document", "", {}, "Line: 1", 3},
    };
    for (const Case& c : cases) {
        Fresh();
        std::string error;
        EXPECT_EQ(Run(c.document, &error), c.shown) << c.what;
        // Only a part of the message is looked for, as a parser's full wording is not fixed here.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(Rows().size(), c.rowsAfter) << c.what;
    }
}

TEST_F(UpdateRunTest, ARejectedStatementEndsTheRun)
{
    // The trigger makes the base itself refuse the name x, so the error comes from executing a
    // well-formed record.
    base.Execute("CREATE TRIGGER no_x BEFORE INSERT ON vorlins WHEN NEW.reciever_name = 'x' "
                 "BEGIN SELECT RAISE(ABORT, 'refused by the base'); END;");
    std::string error;
    auto shown = Run("<u><rec op='add'><reciever>ok</reciever></rec><rec op='add'><reciever>x</reciever></rec>"
                     "<rec op='add'><reciever>never</reciever></rec></u>",
                     &error);
    // The refused insert was shown before it was executed. The third record is not reached, and no
    // count follows.
    EXPECT_EQ(shown, (std::vector<std::string>{kInsertStatement, kInsertStatement}));
    EXPECT_EQ(error, "refused by the base");
    EXPECT_EQ(Rows().back(), "4:ok:");
}

} // namespace
} // namespace vorlin::app::testing
