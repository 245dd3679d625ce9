// Bringing an Access base over: the import below the reader, and the
// first start on an Access db.mdb.
#include "app/Import.h"
#include "tests/app/MainWindowFixture.h"

namespace vorlin::app::testing {
namespace {

const std::string kJet = std::string(VORLIN_FIXTURES) + "/jet/DateTestDatabase.mdb";

using Rows = std::vector<db::JetFile::Row>;

// The returned function keeps its own copy of the rows, so it stays valid after the temporary
// passed in is gone. It hands the rows on one at a time, in the order given.
ImportSource From(const Rows& rows)
{
    return [rows](const std::function<void(const db::JetFile::Row&)>& each) {
        for (const auto& r : rows)
            each(r);
    };
}

TEST_F(MainWindowTest, ImportedRowsKeepTheirIdsAndBadOnesLeaveNothing)
{
    // The ids are out of order, and one row has an empty code and another an empty name. All three
    // rows count.
    EXPECT_EQ(WriteImportedBase(BasePath(), From({{"7", "Орбита", "a\nb"}, {"3", "Apple", ""}, {"12", "", "x"}})), 3);
    db::Connection c;
    OpenReceiverBase(c, BasePath());
    db::Query q(&c);
    // Joining with || gives NULL if any part is NULL, so "3:Apple:" and "12::x" also prove that
    // empty fields are stored as empty text. The order 3, 7, 12 shows the ids sorted as numbers;
    // as text, 12 would come first.
    q.SetSql("SELECT reciever_id || ':' || reciever_name || ':' || reciever_codes FROM vorlins ORDER BY reciever_id");
    std::vector<std::string> got;
    for (q.Open(); !q.Eof(); q.Next())
        got.emplace_back(q.FieldText(0));
    EXPECT_EQ(got, (std::vector<std::string>{"3:Apple:", "7:Орбита:a\nb", "12::x"}));
    c.Close();

    // Rows are counted from 1 in the messages: in the first case the third row repeats the id of
    // the first.
    struct Case {
        Rows Source;
        const char* Says;
    } const refused[] = {
        {{{"1", "a", ""}, {"2", "b", ""}, {"1", "c", ""}}, "Row 3: the id 1 repeats (row 1 has it)"},
        {{{"1", "a", ""}, {"2.5", "b", ""}}, "Row 2: the id '2.5' is not a whole number"},
        {{{"", "a", ""}}, "Row 1: the id '' is not a whole number"},
        {{{"x9", "a", ""}}, "is not a whole number"},
    };
    const fs::path other = folder / "other.mdb";
    for (const Case& r : refused) {
        // A plain try block, because the text of the error is checked and not just its type.
        try {
            WriteImportedBase(other, From(r.Source));
            ADD_FAILURE() << r.Says;
        } catch (const db::Error& e) {
            EXPECT_NE(std::string(e.what()).find(r.Says), std::string::npos) << e.what();
        }
        // In the first case two good rows come before the refused one, and even they must leave no
        // file.
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"db.mdb"}) << r.Says; // nothing half-written
    }
    // An existing file is never replaced.
    const auto before = fs::file_size(BasePath());
    // The row itself is a good one, so the file already being there is the only reason left to
    // refuse.
    EXPECT_THROW(WriteImportedBase(BasePath(), From({{"1", "a", ""}})), db::Error);
    EXPECT_EQ(fs::file_size(BasePath()), before);
}

TEST_F(MainWindowTest, AnAccessFileIsImportedWithTheColumnsNamed)
{
    // The table's name comes first, then the columns for the id, the name and the codes.
    ImportColumns columns{"DateTest", "IDCol", "ShortTextCol", "LongTextCol"};
    EXPECT_EQ(ImportAccessBase(kJet, BasePath(), columns), 6);
    ShowMain();
    Search("pre");
    // Typing "pre" finds names that begin with "Pre", so the imported names are searched without
    // regard to case.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Pre-1000 years", "Pre-1900 years"}));
    // The defaults name a table the file lacks: a clear error, no base.
    const fs::path other = folder / "other.mdb";
    try {
        ImportAccessBase(kJet, other);
        ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
        EXPECT_NE(std::string(e.what()).find("has no table vorlins"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(other));
}

class FirstStartTest : public MainWindowTest {
protected:
    // Puts a copy of the fixture where the base is expected. Zero bytes means the whole file;
    // another number cuts the copy to that size.
    void PutAccessBase(size_t bytes = 0)
    {
        fs::copy_file(kJet, BasePath());
        // The copy takes over the fixture's permissions, which may be read-only, and it has to be
        // writable to be cut or converted.
        fs::permissions(BasePath(), fs::perms::owner_read | fs::perms::owner_write);
        if (bytes)
            fs::resize_file(BasePath(), bytes);
    }
    // The window as the program makes it, converting from the fixture's table.
    void ShowConverting()
    {
        App->Initialize({"vorlin"});
        form = new TfrmMain(App.get());
        // The folder and the columns are set before Show, so they are in place when the window
        // starts looking for its base.
        form->SetBaseFolder(folder);
        form->SetConversionColumns({"DateTest", "IDCol", "ShortTextCol", "LongTextCol"});
        App->AddForm(form);
        form->Show();
        App->ProcessMessages();
    }
    // Gives the chosen answer to a box with two buttons, which is the question, and the first
    // button to others, so an error box that follows is closed as well. Each request is recorded
    // before it is answered.
    void Answer(int answer)
    {
        SetMessageBoxHook([this, answer](const ui::MessageBoxRequest& r) {
            Boxes.push_back(r);
            return r.Buttons.size() == 2 ? answer : r.Buttons.front();
        });
    }
};

TEST_F(FirstStartTest, TheQuestionAnsweredYesConvertsAndKeepsTheAccessFile)
{
    PutAccessBase();
    std::ofstream(folder / "db.mdb.access") << "an older copy"; // the name is taken: a numbered one is used
    Answer(ui::IDYES);
    ShowConverting();
    ASSERT_EQ(Boxes.size(), 1u) << Boxes.back().Text;
    EXPECT_NE(Boxes[0].Text.find("db.mdb.access.1"), std::string::npos) << Boxes[0].Text;
    EXPECT_EQ(ListedNames().size(), 6u);
    // The doubled backslashes stand for the characters \r\n spelled out in the name, not for a
    // line break.
    EXPECT_EQ(ListedNames().front(), "Escaped new line \\r\\n in field");
    EXPECT_TRUE(db::IsAccessFile((folder / "db.mdb.access.1").string()));
    EXPECT_FALSE(db::IsAccessFile(BasePath().string()));
    // The same size as the fixture: the Access file was set aside whole, while db.mdb is now a
    // base of the program's own kind.
    EXPECT_EQ(fs::file_size(folder / "db.mdb.access.1"), fs::file_size(kJet));
}

TEST_F(FirstStartTest, TheQuestionAnsweredNoLeavesEverythingAsItWas)
{
    PutAccessBase();
    Answer(ui::IDNO);
    ShowConverting();
    // Only guards the reads of Boxes[0]; the exact count is asserted further down, after the
    // question has been checked.
    ASSERT_GE(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Icon, ui::MessageIcon::Question);
    EXPECT_EQ(Boxes[0].Buttons, (std::vector<int>{ui::IDYES, ui::IDNO}));
    EXPECT_NE(Boxes[0].Text.find("Microsoft Access"), std::string::npos) << Boxes[0].Text;
    EXPECT_NE(Boxes[0].Text.find("db.mdb.access"), std::string::npos) << Boxes[0].Text;
    ASSERT_EQ(Boxes.size(), 2u); // then, as before, the base cannot be opened
    EXPECT_NE(Boxes[1].Text.find("is a Microsoft Access database"), std::string::npos) << Boxes[1].Text;
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"db.mdb"});
    EXPECT_TRUE(db::IsAccessFile(BasePath().string()));
}

TEST_F(FirstStartTest, AFailedConversionPutsTheAccessFileBack)
{
    PutAccessBase(137216); // cut short
    Answer(ui::IDYES);
    ShowConverting();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_NE(Boxes[1].Text.find("is damaged"), std::string::npos) << Boxes[1].Text;
    EXPECT_EQ(Boxes[1].Icon, ui::MessageIcon::Error);
    // Neither a half-made base nor a copy under the ".access" name may remain.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"db.mdb"});
    EXPECT_TRUE(db::IsAccessFile(BasePath().string()));
    // The size of the shortened copy, which shows that the very file the conversion started from
    // is back in place.
    EXPECT_EQ(fs::file_size(BasePath()), 137216u);
}

} // namespace
} // namespace vorlin::app::testing
