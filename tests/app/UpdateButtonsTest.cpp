/*
 * Clicks the main window's two update controls and checks the boxes shown and the receivers that a
 * search then lists. MUpdate reads a file picked in a dialog and Update fetches the document over
 * HTTP; both are given kDocument and must show the same texts, kApplied. Most tests set up the
 * answer or the server, click, then read the recorded Boxes, which pile up until cleared. The last
 * test takes the recording hook away and drives real boxes through the headless display.
 */
#include "app/Updates.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/NginxServer.h"

namespace vorlin::app::testing {
namespace {

// The del record names id 1, which is Apple 1, the first receiver SetUp makes. After a run Zebra 2
// and the added name are left.
const char* const kDocument = "<update_list>\r\n"
                              "<rec id='0' op='add'>\r\n<reciever>Орбита Новая</reciever>\r\n<code>Меню: 1</code>\r\n</rec>\r\n"
                              "<rec id='1' op='del'>\r\n<reciever>Apple 1</reciever>\r\n<code></code>\r\n</rec>\r\n"
                              "</update_list>\r\n";

class UpdateButtonsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The base comes before the window, because the window lists these receivers as soon as it
        // is shown, before any search.
        MakeBase({{"Apple 1", "a"}, {"Zebra 2", "z"}});
        ShowMain();
    }

    // Every receiver, as a new search shows them.
    std::vector<std::string> SearchAll()
    {
        // Two different texts in a row, so the empty search whose result is listed is never a
        // repeat of the one before it.
        Search("?");
        Search("");
        return ListedNames();
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const ui::MessageBoxRequest& b : Boxes)
            texts.push_back(b.Text);
        return texts;
    }

    // An add shows just its statement, while a del shows its id, here "1", and then its statement.
    // The count comes last.
    const std::vector<std::string> kApplied = {kInsertStatement, "1", kDeleteStatement,
                                               "Update complete! 1 added, 1 deleted"};
};

TEST_F(UpdateButtonsTest, ManualUpdateAppliesThePickedFile)
{
    const fs::path file = folder / "changes.dbu";
    std::ofstream(file, std::ios::binary) << kDocument;
    // The answer is set up before the click, since the click returns only after the dialog and the
    // whole run are over.
    AnswerDialog({file.string(), "<enter>"});
    Click(form->MUpdate);
    EXPECT_EQ(Texts(), kApplied);
    for (const ui::MessageBoxRequest& b : Boxes) {
        EXPECT_EQ(b.Caption, "VESK Vorlin");
        EXPECT_EQ(b.Icon, ui::MessageIcon::None);
        EXPECT_EQ(b.Buttons, std::vector<int>{ui::IDOK});
    }
    // The list shows the new state only after the next search.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Apple 1", "Zebra 2"}));
    EXPECT_EQ(SearchAll(), (std::vector<std::string>{"Zebra 2", "Орбита Новая"}));
}

TEST_F(UpdateButtonsTest, ManualUpdateCancelledOrOnAMissingFile)
{
    AnswerDialog({"<escape>"});
    Click(form->MUpdate);
    // Cancelling the dialog is silent; a file that cannot be read gives one error box.
    EXPECT_TRUE(Boxes.empty());

    AnswerDialog({(folder / "none.dbu").string(), "<enter>"});
    Click(form->MUpdate);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find("none.dbu"), std::string::npos) << Boxes[0].Text;
    EXPECT_EQ(Boxes[0].Icon, ui::MessageIcon::Error);
    EXPECT_EQ(SearchAll(), (std::vector<std::string>{"Apple 1", "Zebra 2"}));
}

TEST_F(UpdateButtonsTest, AutomaticUpdateFetchesFromTheEndpoint)
{
    vorlin::testing::NginxServer server;
    ::setenv("VORLIN_UPDATE_HOST", server.BaseUrl().c_str(), 1);
    server.Serve(kDocument);
    Click(form->Update);
    EXPECT_EQ(Texts(), kApplied);
    EXPECT_EQ(win::GetCursor(), win::IDC_ARROW); // the wait cursor is gone again

    // The same document again: the base kept its validators, nothing is applied twice.
    Boxes.clear();
    Click(form->Update);
    EXPECT_EQ(Texts(), std::vector<std::string>{UnchangedText()});

    // An error page is an error, not an update.
    Boxes.clear();
    server.ServeNothing();
    Click(form->Update);
    ASSERT_EQ(Boxes.size(), 1u);
    // UpdateEndpoint() must be read while VORLIN_UPDATE_HOST still names this server, so this
    // check comes before the host is changed below.
    EXPECT_EQ(Boxes[0].Text, "Cannot open URL " + UpdateEndpoint() + ": the server answered with status 404.");

    // Nobody listening: the full URL is named.
    Boxes.clear();
    const std::string refused = "http://127.0.0.1:" + std::to_string(vorlin::testing::NginxServer::FreePort());
    ::setenv("VORLIN_UPDATE_HOST", refused.c_str(), 1);
    Click(form->Update);
    ASSERT_EQ(Boxes.size(), 1u);
    // Spelled out rather than taken from UpdateEndpoint(), which pins the path too. last_update
    // stays 0 even though an update was applied above.
    EXPECT_EQ(Boxes[0].Text, "Cannot open URL " + refused + "/future/vl_update/update.php?last_update=0");
    ::unsetenv("VORLIN_UPDATE_HOST");
    EXPECT_EQ(SearchAll(), (std::vector<std::string>{"Zebra 2", "Орбита Новая"}));
}

// The real boxes on the headless display: the first is answered, and at
// the second the desktop asks the main window (the first window made) to close.
TEST_F(UpdateButtonsTest, ClosingTheWindowDuringARunStopsItThere)
{
    std::string document = "<update_list>\r\n";
    for (int i = 1; i <= 5; ++i)
        document += "<rec id='0' op='add'><reciever>New " + std::to_string(i) + "</reciever><code/></rec>\r\n";
    document += "</update_list>\r\n";
    const fs::path file = folder / "five.dbu";
    std::ofstream(file, std::ios::binary) << document;

    ui::SetMessageBoxHook({});
    // In order: the file name typed into the dialog, Return to accept it, Return to answer the
    // first statement box, and the close request while the second box waits.
    std::vector<display::Event> steps(4);
    steps[0].Kind = display::EventKind::Text;
    steps[0].Text = file.string();
    steps[1].Kind = steps[2].Kind = display::EventKind::KeyDown;
    steps[1].Key = steps[2].Key = win::VK_RETURN;
    steps[3].Kind = display::EventKind::CloseRequest;
    steps[3].Window = 1;
    size_t step = 0;
    int boxes = 0;
    // One event goes in per idle, so each is sent only when the program has dealt with the one
    // before and waits again. Returning false says that nothing more will come.
    Screen->SetIdleHandler([&] {
        if (step >= steps.size())
            return false;
        if (step >= 2)
            ++boxes; // each idle from here on waits in a statement box
        Screen->Inject(steps[step++]);
        return true;
    });
    Click(form->MUpdate);
    EXPECT_EQ(step, steps.size());
    // A full run would show six boxes, five inserts and the count; this one ends at the second.
    EXPECT_EQ(boxes, 2);
    EXPECT_TRUE(App->Terminated());

    db::Connection base;
    base.Open(BasePath().string(), db::OpenMode::Existing);
    db::Query names(&base);
    names.SetSql("SELECT reciever_name FROM vorlins ORDER BY reciever_id");
    names.Open();
    std::vector<std::string> rows;
    for (; !names.Eof(); names.Next())
        rows.emplace_back(names.FieldText(0));
    // New 1 is there because its box was answered. New 2 is not, though its box was already open:
    // a statement is shown first and executed only after the answer.
    EXPECT_EQ(rows, (std::vector<std::string>{"Apple 1", "Zebra 2", "New 1"}));
}

} // namespace
} // namespace vorlin::app::testing
