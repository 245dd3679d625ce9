/*
 * Works the administration controls of the main window as a user would and compares the change
 * journal, the written update file and the message boxes with what is expected. Most tests put
 * text into the three fields or pick a receiver, click a button that adds a journal row, and then
 * read the whole journal back as plain strings. Answers for the save dialog are set before the
 * click that opens it. The last test leaves the journal alone: it puts a script in the browser's
 * place through environment variables and reads what the script logged.
 */
#include "app/UpdateFile.h"
#include "tests/app/MainWindowFixture.h"

#include <chrono>
#include <thread>

namespace vorlin::app::testing {
namespace {

// Reads in binary so that the "\r\n" pairs are compared as they were written. A file that cannot
// be opened gives an empty string, which shows up as a failed comparison.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AdministrationTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The expected rows rely on this order: "Apple 1" has id 1 and "Zebra 2" id 2. The second
        // code has plain "\n" breaks, yet its journal row is expected with "\r\n".
        MakeBase({{"Apple 1", "Menu: 1"}, {"Zebra 2", "Reset: 9999\nLock: 1234\nMaster: 5"}});
        ShowMain({"/admin"});
    }

    void Fields(const std::string& id, const std::string& name, const std::string& code)
    {
        form->edtAdminID->SetText(id);
        form->edtAdminName->SetText(name);
        form->memAdminCode->Lines()->SetText(code);
    }

    // Joins the four parts with "|", without escaping, so test values must not contain that
    // character. An empty part leaves nothing between the bars: "0|||add" is id 0 with an empty
    // name and an empty code.
    std::vector<std::string> Journal() const
    {
        std::vector<std::string> rows;
        for (const JournalRow& r : form->JournalRows())
            rows.push_back(r.Id + "|" + r.Name + "|" + r.Code + "|" + r.Operation);
        return rows;
    }
};

TEST_F(AdministrationTest, EachButtonNotesTheFieldsAsTheyAre)
{
    // The cases share one window and run in this order. The button is a pointer to member, applied
    // to the form when its turn comes.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        TButton* TfrmMain::*button;
        std::string row;
    } const cases[] = {
        {"add with empty fields", [&] { Fields("", "", ""); }, &TfrmMain::btnAdminAdd, "0|||add"},
        {"add keeps no id", [&] { Fields("17", " New ", "x"); }, &TfrmMain::btnAdminAdd, "0| New |x|add"},
        {"delete with an empty id", [&] { Fields("", "Gone", ""); }, &TfrmMain::btnAdminDel, "|Gone||del"},
        {"change of a picked receiver's name",
         [&] {
             Pick("Apple 1");
             form->edtAdminName->SetText("Apple One");
         },
         &TfrmMain::btnAdminChange, "1|Apple One|Menu: 1|upd"},
        {"a three-line code, one cell", [&] { Pick("Zebra 2"); }, &TfrmMain::btnAdminDel,
         "2|Zebra 2|Reset: 9999\r\nLock: 1234\r\nMaster: 5|del"},
        {"an id that is no number", [&] { Fields("abc", "n", "c"); }, &TfrmMain::btnAdminChange, "abc|n|c|upd"},
    };
    std::vector<std::string> expected;
    // The expected list grows with the cases, so each comparison also proves that the new row went
    // to the end and the earlier ones stayed as they were. In the second case the typed id 17 is
    // noted as 0.
    for (const Case& c : cases) {
        c.prepare();
        Click(form->*c.button);
        expected.push_back(c.row);
        EXPECT_EQ(Journal(), expected) << c.what;
    }
    // Nothing of this reached the base or the list.
    Search("?");
    // Two searches, the last for an empty text, make the list answer again after the clicks, so
    // the names compared are not left over from before them.
    Search("");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Apple 1", "Zebra 2"}));
    EXPECT_TRUE(Boxes.empty());
    // The multi-line code shows on one line in its cell.
    EXPECT_EQ(ui::OneLine("Reset: 9999\r\nLock: 1234\nMaster: 5"), "Reset: 9999 ¶ Lock: 1234 ¶ Master: 5");
}

TEST_F(AdministrationTest, ClearAndEmptyingTheJournalLeaveEachOtherAlone)
{
    Fields("5", "Name", "a\r\nb");
    Click(form->btnAdminAdd);
    Click(form->btnAdminClear);
    EXPECT_EQ(form->edtAdminID->Text(), "");
    EXPECT_EQ(form->edtAdminName->Text(), "");
    EXPECT_EQ(form->memAdminCode->Text(), "");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"0|Name|a\r\nb|add"}));
    Fields("6", "Other", "c");
    Click(form->freeList);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(form->edtAdminID->Text(), "6");
    EXPECT_EQ(form->edtAdminName->Text(), "Other");
    EXPECT_EQ(form->memAdminCode->Text(), "c");
}

TEST_F(AdministrationTest, TheIdCanBeEditedInPlace)
{
    Fields("", "n", "c");
    Click(form->btnAdminDel);
    // The row is made current and the list focused before F2 is sent, so that the key finds an
    // item to edit.
    form->lvChange->SetItemIndex(0);
    form->lvChange->SetFocus();
    Key(win::VK_F2);
    ASSERT_NE(form->lvChange->Editor(), nullptr);
    // The delete was noted with an empty id, so the cell starts empty and the result is exactly
    // "42".
    Type("42");
    Key(win::VK_RETURN);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"42|n|c|del"}));
}

TEST_F(AdministrationTest, TheJournalIsWrittenExactlyThroughTheSaveDialog)
{
    // The "&" has to come out as "&amp;" in the file, while the Cyrillic text and the line breaks
    // have to come through unchanged.
    Fields("", "Орбита & Co", "Меню: 1\r\nСброс: 2\r\nПароль: 3");
    Click(form->btnAdminAdd);
    Pick("Zebra 2");
    Click(form->btnAdminDel);
    // The default extension is added to a name without one.
    AnswerDialog({(folder / "changes").string(), "<enter>"});
    Click(form->crtSQL);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(ReadAll(folder / "changes.dbu"),
              "<update_list>\r\n"
              "<rec id='0' op='add'>\r\n<reciever>Орбита &amp; Co</reciever>\r\n<code>Меню: 1\r\nСброс: 2\r\nПароль: 3</code>\r\n</rec>\r\n"
              "<rec id='2' op='del'>\r\n<reciever>Zebra 2</reciever>\r\n<code>Reset: 9999\r\nLock: 1234\r\nMaster: 5</code>\r\n</rec>\r\n"
              "</update_list>\r\n");
    EXPECT_EQ(Journal().size(), 2u); // writing keeps the journal
    xml::Document back = xml::Document::Load(folder / "changes.dbu");
    // The file holds "\r\n" but plain "\n" is expected here: an XML parser turns each such pair
    // into a single line feed.
    EXPECT_EQ(ElementText(back.Root().ChildNodes()[0], "code"), "Меню: 1\nСброс: 2\nПароль: 3");

    // Cancelled: nothing written.
    AnswerDialog({"<escape>"});
    Click(form->crtSQL);
    EXPECT_FALSE(fs::exists(folder / "changes.dbu.dbu"));

    // An empty journal gives the root element alone.
    Click(form->freeList);
    // This name already has its extension, and the file is then read under the same name, so no
    // second ".dbu" may be added.
    AnswerDialog({(folder / "empty.dbu").string(), "<enter>"});
    Click(form->crtSQL);
    EXPECT_EQ(ReadAll(folder / "empty.dbu"), "<update_list>\r\n</update_list>\r\n");
}

TEST_F(AdministrationTest, AWriteThatFailsIsShownAndKeepsTheJournal)
{
    Fields("", "n", "c");
    Click(form->btnAdminAdd);
    // The folder "missing" is not created, so opening the file for writing fails with the system's
    // message looked for below.
    const fs::path target = folder / "missing" / "changes.dbu";
    AnswerDialog({target.string(), "<enter>"});
    Click(form->crtSQL);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find(target.string()), std::string::npos) << Boxes[0].Text;
    EXPECT_NE(Boxes[0].Text.find("No such file or directory"), std::string::npos) << Boxes[0].Text;
    EXPECT_EQ(Boxes[0].Icon, ui::MessageIcon::Error);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"0|n|c|add"}));
}

TEST_F(AdministrationTest, LinksOpenTheirAddressesInTheBrowser)
{
    const fs::path log = folder / "browser.log";
    const fs::path script = folder / "browser.sh";
    // The script writes each argument on a line of its own and appends, because every click starts
    // it anew and all runs share one log.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log.string() << "'; done\n";
    fs::permissions(script, fs::perms::owner_all);
    ::setenv("BROWSER", script.c_str(), 1);
    ::setenv("VORLIN_SITE_HOST", "vesk.example", 1);
    for (TBitBtn* button : {form->sBitBtn1, form->sBitBtn3, form->sBitBtn2, form->sBitBtn2})
        Click(button, {20, 20});
    // Already in sorted order, as the sorted log must match it: the bare address is a prefix of
    // the others, and "." sorts before "d". The last address appears twice because its button is
    // clicked twice.
    const std::vector<std::string> expected = {"http://vesk.example", "http://vesk.example/forum.php",
                                               "http://vesk.example/forumdisplay.php?f=5",
                                               "http://vesk.example/forumdisplay.php?f=5"};
    // The browsers run on their own; wait for all four to have written.
    std::vector<std::string> lines;
    // Waits at most 100 times 50 ms, about five seconds, and stops early once four lines are
    // there. Each round reads the log from its start, hence the clear; a log not yet created
    // counts as empty.
    for (int i = 0; i < 100 && lines.size() < expected.size(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(log);
        lines.clear();
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end()); // four processes may finish in any order
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(Boxes.empty());

    // A browser that cannot be started, with no xdg-open to fall back on, is an error the user sees.
    ::setenv("BROWSER", (folder / "no-such-browser").c_str(), 1);
    // Copied into a string because the pointer from getenv may no longer be valid after setenv
    // changes the variable.
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", folder.c_str(), 1);
    // PATH names only the test folder during this click, so no xdg-open is found. It is put back
    // before the assertions, which could leave the test early.
    Click(form->sBitBtn1, {20, 20});
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find("could not be started"), std::string::npos) << Boxes[0].Text;
    ::unsetenv("BROWSER");
    ::unsetenv("VORLIN_SITE_HOST");
}

} // namespace
} // namespace vorlin::app::testing
