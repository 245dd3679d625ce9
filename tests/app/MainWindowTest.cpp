/*
 * Drives the real main window with keys, clicks and searches, and checks the list, the code
 * display, the administration fields and the message boxes that result. A test first writes a base
 * into its folder and then calls ShowMain, since a window started without a base asks what to do.
 * Message boxes gather in Boxes, so a test can demand that none came up or look at what one said.
 * Tests that open the window several times delete the form before the next round, and where they
 * look at Boxes round by round they clear it as well.
 */
#include "tests/app/MainWindowFixture.h"

#include "platform/win/Window.h"

namespace vorlin::app::testing {
namespace {

// The order matters: the tests expect the third and fourth entries to get the IDs 3 and 4, and the
// sample base is made from the first three. The names mix upper and lower case, Latin and
// Cyrillic, and hold "%", "_" and a quote, which mean something in a search pattern or in SQL.
const std::vector<Receiver> kReceivers = {
    {"Zebra 1", "Installation menu: 0000"},
    {"apple 2", "Service menu: Menu, 1 2 3 4"},
    {"Apple 1", "Factory reset: 9999"},
    {"Галактика ЦТВ-200", "Заводской пароль: 0000\nСброс настроек: 8888"},
    {"галактика Мини", "Меню установки: 1234"},
    {"Openbox X", "Master code: 12345678"},
    {"opera 5", "Loader mode: hold Standby"},
    {"Ёлка Т2", "Пароль: 1111"},
    {"Ель 100", "Пароль: 2222"},
    {"Banana_1", "Smart card menu: 2860"},
    {"Ban%ana", "Upgrade password: 7691"},
    {"D'Arc Vision", "Hidden menu: Red, Green"},
};

// Case does not count, and Latin comes before Cyrillic. "Ёлка" follows "Ель" as in the alphabet;
// sorted by bytes it would lead the Cyrillic names, since Ё is D0 81 and Г is D0 93.
const std::vector<std::string> kSorted = {
    "Apple 1", "apple 2", "Ban%ana", "Banana_1", "D'Arc Vision", "Openbox X", "opera 5", "Zebra 1",
    "галактика Мини", "Галактика ЦТВ-200", "Ель 100", "Ёлка Т2",
};

// Another case, a missing slash, a trailing space or a later position leaves the normal width,
// while further arguments after "/admin" change nothing.
TEST_F(MainWindowTest, WidthFollowsOnlyAnExactAdminFirstArgument)
{
    struct Case {
        std::vector<std::string> arguments;
        int32_t width;
    } const cases[] = {
        {{}, kNormalWidth},
        {{"/admin"}, kAdminWidth},
        {{"/admin", "more"}, kAdminWidth},
        {{"/ADMIN"}, kNormalWidth},
        {{"admin"}, kNormalWidth},
        {{"-admin"}, kNormalWidth},
        {{"/admin "}, kNormalWidth},
        {{"other", "/admin"}, kNormalWidth},
    };
    MakeBase(kReceivers);
    for (const Case& c : cases) {
        // The brackets make a trailing space visible in a failure: "[/admin ]".
        std::string args;
        for (const std::string& a : c.arguments)
            args += "[" + a + "]";
        ShowMain(c.arguments);
        EXPECT_EQ(form->ClientWidth(), c.width) << args;
        EXPECT_EQ(form->ClientHeight(), 590) << args;
        // The administration groups are seen only at the wide width.
        const bool shown = form->sGroupBox5->Left() + form->sGroupBox5->Width() <= form->ClientWidth();
        EXPECT_EQ(shown, c.width == kAdminWidth) << args;
        // Both administration groups must be inside or outside together; a width that showed only
        // one of them would fail here.
        EXPECT_EQ(form->sGroupBox6->Left() + form->sGroupBox6->Width() <= form->ClientWidth(), shown) << args;
        // Centred on the desktop with the width the show step set.
        gfx::Rect work = win::GetWorkArea();
        // The outer width counts here, not the client width. On a work area 1000 wide, a form 700
        // wide starts 150 from its left edge.
        EXPECT_EQ(form->Left(), work.Left + (work.Width() - form->Width()) / 2) << args;
        // The old window goes, and its last messages are handled, before the next round opens
        // another. ShowMain then gives the form pointer its new value.
        delete form;
        App->ProcessMessages();
    }
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(MainWindowTest, ShowsTheStoredWindow)
{
    MakeBase(kReceivers);
    ShowMain();
    EXPECT_EQ(form->Text(), "Vorlin 0.9");
    EXPECT_EQ(App->Title(), "VESK Vorlin");
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(form->lvRecievers->Columns()->Count(), 2);
    // Column 0 is there but not seen. The name is in column 1, which is why ListedNames reads the
    // first subitem of each row.
    EXPECT_EQ((*form->lvRecievers->Columns())[0]->Width(), 0);
    // This fixture does not start the translations, as LanguageTest does, so captions are compared
    // as they stand without a catalogue, some in Russian and some in English.
    EXPECT_EQ((*form->lvRecievers->Columns())[1]->Caption(), "Название");
    EXPECT_FALSE(form->lvRecievers->ShowColumnHeaders());
    EXPECT_TRUE(form->lvRecievers->DoubleBuffered());
    EXPECT_EQ(form->Update->Text(), "Automatic Update");
    EXPECT_EQ(form->MUpdate->Text(), "Manual Update");
    EXPECT_EQ(form->crtSQL->Text(), "Создать обновление");
    EXPECT_EQ(form->lvChange->Columns()->Count(), 4);
    // The query must use the very connection object of the form, not one set up alike.
    EXPECT_EQ(form->dbQuery->Connection(), form->dbConnection);
    EXPECT_EQ(form->SaveFile->Filter(), "DB Update|*.dbu");
    // The link buttons show a picture in place of a caption, so the text must be empty.
    for (TBitBtn* link : {form->sBitBtn1, form->sBitBtn2, form->sBitBtn3}) {
        EXPECT_EQ(link->Glyph()->Bitmap().Width(), 131) << link->Name();
        EXPECT_EQ(link->Glyph()->Bitmap().Height(), 66) << link->Name();
        EXPECT_EQ(link->Text(), "") << link->Name();
    }
    // The search box has the focus, the first in the tab order.
    EXPECT_EQ(form->ActiveControl(), form->edtName);
}

// The name column takes the list's width whatever the vertical bar leaves
// of it: the list scrolls sideways only for a name wider than itself.
TEST_F(MainWindowTest, TheNameColumnFillsTheListAndScrollsSidewaysOnlyForAWiderName)
{
    std::vector<Receiver> many = kReceivers;
    // With the 12 receivers above and the wide one below this makes 43 rows, more than the list
    // can show at once.
    for (int i = 0; i < 30; ++i)
        many.push_back({"Receiver " + std::to_string(i), "Code"});
    const std::string wide = "Wide receiver whose name runs far past the right edge of the list it is shown in, "
                             "as a careless import of another program's base may leave it behind";
    many.push_back({wide, "Code"});
    MakeBase(many);
    ShowMain();
    TListView* list = form->lvRecievers;
    // Style and column width are read anew at each call, because the bars come and go with every
    // search.
    const auto style = [&] { return win::GetWindowLong(list->Handle(), win::GWL_STYLE); };
    const auto nameWidth = [&] { return (*list->Columns())[1]->Width(); };
    struct Case {
        const char* typed;
        bool vertical;
        bool horizontal;
    } const cases[] = {
        {"Receiver ", true, false}, // more names than rows
        {"ap", false, false},       // two
        {"Wide", false, true},
        {"", true, true},
    };
    for (const Case& c : cases) {
        Search(c.typed);
        EXPECT_EQ((style() & win::WS_VSCROLL) != 0, c.vertical) << c.typed;
        EXPECT_EQ((style() & win::WS_HSCROLL) != 0, c.horizontal) << c.typed;
        // The client width leaves out a vertical bar that is showing. The column must therefore be
        // narrower for "Receiver ", which has the bar, than for "ap", which has none, and fill the
        // list in both.
        const int32_t client = list->ClientWidth();
        if (c.horizontal)
            EXPECT_GT(nameWidth(), client) << c.typed;
        else
            EXPECT_EQ(nameWidth(), client) << c.typed;
    }
    // A narrower window gives the column less; no sideways bar comes with it.
    Search("Receiver ");
    // The column has to follow the list when it shrinks. If it kept its old width it would be
    // wider than the client area and bring the sideways bar.
    list->SetWidth(list->Width() - 100);
    App->ProcessMessages();
    EXPECT_EQ(nameWidth(), list->ClientWidth());
    EXPECT_FALSE(style() & win::WS_HSCROLL);
}

TEST_F(MainWindowTest, EmptySearchListsEveryReceiverByName)
{
    MakeBase(kReceivers);
    ShowMain();
    EXPECT_EQ(ListedNames(), kSorted);
    // Going through "ap" makes the return to an empty text a real change, so the full list is seen
    // to come back and not just to stay from the start.
    Search("ap");
    Search("");
    EXPECT_EQ(ListedNames(), kSorted);
    EXPECT_TRUE(Boxes.empty());
}

// The typed text works as a pattern with anything allowed after it. "%1" therefore also finds "Ель
// 100", where the 1 is not at the end. "ban_n" finds "Banana_1" but not "Ban%ana", whose fifth
// character is an "a". Е and Ё are different letters to the search, while upper and lower case are
// the same.
TEST_F(MainWindowTest, SearchListsNamesBeginningWithTheText)
{
    struct Case {
        const char* typed;
        std::vector<std::string> names;
    } const cases[] = {
        {"ope", {"Openbox X", "opera 5"}},
        {"OPE", {"Openbox X", "opera 5"}},
        {"apple", {"Apple 1", "apple 2"}},
        {"гал", {"галактика Мини", "Галактика ЦТВ-200"}},
        {"ГАЛАКТИКА ц", {"Галактика ЦТВ-200"}},
        {"ё", {"Ёлка Т2"}},
        {"е", {"Ель 100"}},
        {"ban%", {"Ban%ana", "Banana_1"}}, // "%" matches any run
        {"%1", {"Apple 1", "Banana_1", "Zebra 1", "Ель 100"}},
        {"_pple", {"Apple 1", "apple 2"}}, // "_" matches one character
        {"ban_n", {"Banana_1"}},
        {"d'", {"D'Arc Vision"}}, // a quote is just a character
        {"'", {}},
        {"x", {}},
        {"Zebra 1 and more", {}},
    };
    MakeBase(kReceivers);
    ShowMain();
    for (const Case& c : cases) {
        Search(c.typed);
        EXPECT_EQ(ListedNames(), c.names) << c.typed;
    }
    // A typed quote must not break the statement, which would show up here as an error box.
    EXPECT_TRUE(Boxes.empty());
}

// Real key presses are used instead of setting the text, so the list must be right after each one
// and not only at the end of the word.
TEST_F(MainWindowTest, TypingSearchesOnEveryCharacter)
{
    MakeBase(kReceivers);
    ShowMain();
    form->edtName->SetFocus();
    // No name begins with a Latin "g", and the Cyrillic "г" names must not be taken for one. The
    // list is empty until the key is taken back.
    Type("g");
    EXPECT_TRUE(ListedNames().empty());
    Key(win::VK_BACK);
    EXPECT_EQ(ListedNames(), kSorted);
    Type("a");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Apple 1", "apple 2"}));
    Type("p");
    Type("p");
    Type("l");
    Type("e");
    Type(" ");
    Type("2");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"apple 2"}));
}

TEST_F(MainWindowTest, SelectionFillsTheCodeAndTheAdministrationFields)
{
    MakeBase(kReceivers);
    // The fields are filled at the normal width too, although the groups they belong to are then
    // out of sight.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"/admin"}}) {
        ShowMain(arguments);
        Pick("Галактика ЦТВ-200");
        EXPECT_EQ(form->lblCodes->Text(), "Заводской пароль: 0000\nСброс настроек: 8888");
        // The ID is that of the row in the base, given in the order of kReceivers, and not the
        // place in the sorted list, where this name is tenth.
        EXPECT_EQ(form->edtAdminID->Text(), "4");
        EXPECT_EQ(form->edtAdminName->Text(), "Галактика ЦТВ-200");
        // The same codes stay one text with a line break in the label, but become two lines in the
        // memo.
        EXPECT_EQ(form->memAdminCode->Lines()->Items(),
                  (std::vector<std::string>{"Заводской пароль: 0000", "Сброс настроек: 8888"}));
        // Moving the selection ends on the newly picked receiver.
        Pick("Apple 1");
        EXPECT_EQ(form->lblCodes->Text(), "Factory reset: 9999");
        EXPECT_EQ(form->edtAdminID->Text(), "3");
        // A new search empties the code display but keeps the fields.
        Search("zeb");
        EXPECT_EQ(form->lblCodes->Text(), "");
        // "Apple 1" is no longer listed after "zeb", yet the fields still hold it; only a new pick
        // replaces them.
        EXPECT_EQ(form->edtAdminName->Text(), "Apple 1");
        delete form;
        App->ProcessMessages();
    }
    EXPECT_TRUE(Boxes.empty());
}

// Rows of the label that hold text, as bands of lines, with the leftmost
// and rightmost text pixel of each band.
struct Band {
    // Bottom is one past the last row, while Right is the last text pixel itself.
    int32_t Top, Bottom, Left, Right;
};
// Scans the area row by row and joins neighbouring rows with text into one band. With text in rows
// 10 to 19 and 24 to 33, the result is two bands, 10 to 20 and 24 to 34. Lines count as separate
// only if at least one row without text lies between them. An area without text gives no bands.
std::vector<Band> TextBands(const gfx::Bitmap& shot, const gfx::Rect& area)
{
    std::vector<Band> bands;
    bool inBand = false;
    for (int32_t y = area.Top; y < area.Bottom; ++y) {
        // -1 stands for "no text pixel in this row yet". The first hit sets left and each later
        // one moves right along.
        int32_t left = -1, right = -1;
        for (int32_t x = area.Left; x < area.Right; ++x) {
            gfx::Color c = shot.GetPixel(x, y);
            if (gfx::RedOf(c) > 170 && gfx::BlueOf(c) > 190) { // the label's light text on grey
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        if (left >= 0 && !inBand)
            bands.push_back({y, y + 1, left, right});
        else if (left >= 0) {
            Band& b = bands.back();
            // The band grows by this row, and its sides widen to the outermost text pixel of all
            // its rows.
            b.Bottom = y + 1;
            b.Left = std::min(b.Left, left);
            b.Right = std::max(b.Right, right);
        }
        // Tells the next row whether it carries this band on or starts a new one.
        inBand = left >= 0;
    }
    return bands;
}

TEST_F(MainWindowTest, CodesOfSeveralLinesAreCentredAndWrapped)
{
    const std::string longLine = "Engineering mode: Info, then 1 5 9 7, then OK, then hold Standby for ten seconds";
    MakeBase({{"Wide", "Menu: 0000\nFactory reset: 9999\n" + longLine}});
    ShowMain();
    Pick("Wide");
    // The picture is of the group box, and the label's bounds are used in it unchanged, so they
    // have to be in that box's coordinates.
    gfx::Bitmap shot = win::CaptureWindow(form->sGroupBox3->HandleValue());
    const gfx::Rect label = form->lblCodes->BoundsRect();
    std::vector<Band> bands = TextBands(shot, label);
    // Two short lines, and the long one wrapped onto two.
    ASSERT_EQ(bands.size(), 4u);
    const int32_t centre = (label.Left + label.Right) / 2;
    for (const Band& b : bands) {
        // A few pixels are allowed, since the halves are rounded and a band's Right is inclusive
        // while the label's is not.
        EXPECT_NEAR((b.Left + b.Right) / 2, centre, 3);
        EXPECT_LT(b.Right - b.Left, label.Width());
    }
    EXPECT_LT(bands[0].Right - bands[0].Left, bands[1].Right - bands[1].Left); // "Menu" is the shortest
}

TEST_F(MainWindowTest, AMissingBaseIsOfferedAndNothingIsMadeUnasked)
{
    // The installed sample, read-only, in a system data folder of the test's own.
    const fs::path share = folder / "share", sample = share / "vorlin" / "sample.mdb";
    // The share folder lies inside the test's folder, so TearDown removes it too.
    fs::create_directories(sample.parent_path());
    WriteBase(sample, {kReceivers.begin(), kReceivers.begin() + 3});
    // The sample is made read-only so that the check for a writable copy further down means
    // something: a copy that kept these permissions would fail it.
    fs::permissions(sample, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto sampleSize = fs::file_size(sample);
    const auto sampleTime = fs::last_write_time(sample);
    struct Case {
        bool sampleInstalled;
        int answer;
        size_t listed;    // receivers listed after the answer
        bool made;        // a base file exists afterwards
    } const cases[] = {
        {true, ui::IDYES, 3, true},     // the sample's receivers, copied
        {true, ui::IDNO, 0, true},      // an empty base
        {true, ui::IDCANCEL, 0, false}, // nothing; reported as before
        {false, ui::IDYES, 0, true},    // no sample: only an empty base is offered
        {false, ui::IDNO, 0, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.sampleInstalled ? "sample, " : "no sample, ") + std::to_string(c.answer);
        // A folder that does not exist stands for a system without the sample.
        Environment.Set("XDG_DATA_DIRS", c.sampleInstalled ? share.string() : "/nonexistent/vorlin-tests/share");
        // SQLite may keep "-wal" and "-shm" files beside a base. They go with it, so that nothing
        // of the last round meets the new base.
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(BasePath().string() + suffix);
        Boxes.clear();
        // The question gets the answer of the case, and any other box its first button. Each is
        // recorded first, so Boxes keeps them in the order they came.
        SetMessageBoxHook([&](const ui::MessageBoxRequest& r) {
            Boxes.push_back(r);
            return r.Icon == ui::MessageIcon::Question ? c.answer : r.Buttons.front();
        });
        ShowMain();
        ASSERT_GE(Boxes.size(), 1u) << what;
        const ui::MessageBoxRequest& question = Boxes[0];
        EXPECT_EQ(question.Icon, ui::MessageIcon::Question) << what;
        EXPECT_NE(question.Text.find("Vorlin found no receiver base. It looked for:"), std::string::npos) << question.Text;
        EXPECT_NE(question.Text.find(BasePath().string()), std::string::npos) << question.Text;
        // The same answer means different things: with a sample, Yes copies it and No makes an
        // empty base; without one, Yes makes the empty base and No declines.
        const std::vector<int> buttons = c.sampleInstalled ? std::vector<int>{ui::IDYES, ui::IDNO, ui::IDCANCEL}
                                                           : std::vector<int>{ui::IDYES, ui::IDNO};
        EXPECT_EQ(question.Buttons, buttons) << what;
        EXPECT_EQ(fs::exists(BasePath()), c.made) << what;
        EXPECT_EQ(ListedNames().size(), c.listed) << what;
        if (c.made) {
            // Once a base is made, the question must have been the only box.
            EXPECT_EQ(Boxes.size(), 1u) << what << ": " << Boxes.back().Text;
            EXPECT_NE(fs::status(BasePath()).permissions() & fs::perms::owner_write, fs::perms::none) << what;
        } else {
            // Declined: the window works without a base, as it always has.
            ASSERT_EQ(Boxes.size(), 2u) << what;
            EXPECT_NE(Boxes[1].Text.find("Could not find file"), std::string::npos) << Boxes[1].Text;
            EXPECT_EQ(Boxes[1].Icon, ui::MessageIcon::Error);
            EXPECT_TRUE(form->Showing());
            // The label gets a text of its own here, so that finding it empty after the key shows
            // that typing cleared it. The number of boxes must stay at two: the missing base is
            // not reported again at each key.
            form->lblCodes->SetCaption("left over");
            form->edtName->SetFocus();
            Type("a");
            EXPECT_EQ(form->lblCodes->Text(), "");
            EXPECT_EQ(Boxes.size(), 2u) << what;
        }
        delete form;
        App->ProcessMessages();
    }
    // The sample was only read; its copy is the user's to change.
    EXPECT_EQ(fs::file_size(sample), sampleSize);
    EXPECT_EQ(fs::last_write_time(sample), sampleTime);
    // The listing would also show a side file left beside the sample by opening it in place.
    EXPECT_EQ(FilesIn(share / "vorlin"), std::vector<std::string>{"sample.mdb"});
}

TEST_F(MainWindowTest, AnyFolderNameReachesTheBase)
{
    // Each folder holds a base of its own; the parent a different one, which
    // a path cut at a quote or semicolon would open instead (or none at all).
    MakeBase({{"Parent base", ""}});
    // MakeBase and ShowMain both work from folder, so each round points it at a subfolder. The
    // first value is kept for the way back.
    const fs::path parent = folder;
    // These characters have a meaning in a connection string. Without quoting, the value for
    // "a;b=c" would end after the "a", and outer spaces could be lost.
    for (const char* name : {"\"old\" tools", "a;b=c", "Data Source=x", "  spaced  ", "'single' \"\"",
                             "Программы", "end\"", "semi;\";Persist Security Info=True"}) {
        folder = parent / name;
        fs::create_directories(folder);
        MakeBase({{std::string("Base in ") + name, ""}});
        ShowMain();
        EXPECT_TRUE(Boxes.empty()) << name << ": " << (Boxes.empty() ? "" : Boxes[0].Text);
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{std::string("Base in ") + name})) << name;
        // Reading the value back out of the string must give the path character for character,
        // which checks the quoting apart from the opening of the file.
        EXPECT_EQ(ui::ConnectionStringValue(form->dbConnection->ConnectionString(), "Data Source"),
                  (folder / kBaseFileName).string());
        Boxes.clear();
        delete form;
        form = nullptr;
    }
    // TearDown removes whatever folder names, so it must be the parent again or the other
    // subfolders would be left behind.
    folder = parent;
}

TEST_F(MainWindowTest, RowsThatAnotherProgramWritesAreFoundAtTheNextKeystroke)
{
    MakeBase({{"Apple 1", "a"}});
    ShowMain();
    // The shell runs as a process of its own while the window has the base open. It adds one row
    // and renames the other.
    SqliteShell(BasePath(), "INSERT INTO vorlins (reciever_name, reciever_codes) VALUES ('Ёлка Новая', 'x');\n"
                            "UPDATE vorlins SET reciever_name = 'Aпельсин' WHERE reciever_name = 'Apple 1';\n");
    // The mixed case shows that a row written from outside is matched without regard to case, just
    // like the program's own rows.
    Search("ёЛ");
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Ёлка Новая"});
    Search("");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Aпельсин", "Ёлка Новая"}));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(MainWindowTest, AFileThatIsNoReceiverBaseIsReported)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* says;
    } const cases[] = {
        {"text", [](const fs::path& p) { std::ofstream(p) << "receivers, one per line"; }, "is not an SQLite database"},
        {"other SQLite",
         [](const fs::path& p) {
             db::Connection c;
             c.Open(p.string(), db::OpenMode::Create);
             c.Execute("CREATE TABLE customers (id INTEGER)");
         },
         "it has no table vorlins"},
        {"Access",
         [](const fs::path& p) {
             // The length is given because the bytes contain zeros; without it the string would
             // end before the first of them. 4 bytes, 15 letters and spaces and a closing zero
             // make 20.
             std::ofstream(p, std::ios::binary) << std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20)
                                                << std::string(2048, '\0');
         },
         "is a Microsoft Access database"},
    };
    // An Access file is first offered for conversion; declined, it is reported.
    SetMessageBoxHook([this](const ui::MessageBoxRequest& r) {
        // The offer to convert is the box with two buttons. It is declined and not recorded, so
        // Boxes holds just the report that follows.
        if (r.Buttons.size() == 2)
            return ui::IDNO;
        Boxes.push_back(r);
        return r.Buttons.front();
    });
    for (const Case& c : cases) {
        // The file of the last case must go first, or the next one would be made on top of it.
        fs::remove(BasePath());
        c.make(BasePath());
        Boxes.clear();
        ShowMain();
        ASSERT_EQ(Boxes.size(), 1u) << c.what;
        EXPECT_NE(Boxes[0].Text.find(c.says), std::string::npos) << Boxes[0].Text;
        EXPECT_NE(Boxes[0].Text.find(BasePath().string()), std::string::npos) << Boxes[0].Text;
        EXPECT_EQ(form->lvRecievers->Items().Count(), 0) << c.what;
        // Like a missing base: typing only empties the code display.
        Search("a");
        // Still one box: the search finds no usable base and does not report that a second time.
        EXPECT_EQ(Boxes.size(), 1u) << c.what;
        delete form;
        App->ProcessMessages();
    }
}

TEST_F(MainWindowTest, AFailingSearchKeepsTheListAndShowsTheError)
{
    MakeBase(kReceivers);
    ShowMain();
    Search("a");
    // The list for "a" is kept to compare with: the failing search for "ap" must leave these rows
    // alone, neither emptied nor half filled.
    const std::vector<std::string> before = ListedNames();
    // Another program takes the table away while the window is open.
    {
        // The second connection lives only in this block, so it is closed again before the next
        // key is typed.
        db::Connection other;
        other.Open(BasePath().string());
        other.Execute("DROP TABLE vorlins");
    }
    form->lblCodes->SetCaption("left over");
    form->edtName->SetFocus();
    Type("p"); // through the message loop, whose handler reports the error
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find("no such table"), std::string::npos) << Boxes[0].Text;
    EXPECT_EQ(ListedNames(), before);
    // The code display is emptied even though the search failed, while the list keeps its rows.
    EXPECT_EQ(form->lblCodes->Text(), "");
}

TEST_F(MainWindowTest, PressingTheFreeSurfaceMovesTheWindow)
{
    MakeBase(kReceivers);
    ShowMain();
    // Plays one drag of 30 right and 20 down from the given point and returns how far the window
    // went. The point is turned into screen coordinates at each call, so it stays on the same spot
    // of a window that has already moved.
    auto press = [&](gfx::Point client, display::MouseButton button) {
        const gfx::Rect before = win::GetWindowRect(form->HandleValue());
        display::Event e;
        e.Position = form->ClientToScreen(client);
        e.Button = button;
        // The pointer is brought to the spot before the button goes down there.
        e.Kind = display::EventKind::MouseMove;
        Screen->Inject(e);
        e.Kind = display::EventKind::MouseDown;
        Screen->Inject(e);
        e.Kind = display::EventKind::MouseMove;
        e.Position = {e.Position.X + 30, e.Position.Y + 20};
        Screen->Inject(e);
        e.Kind = display::EventKind::MouseUp;
        Screen->Inject(e);
        // The messages are handled once, after the whole gesture has been injected.
        App->ProcessMessages();
        const gfx::Rect after = win::GetWindowRect(form->HandleValue());
        return gfx::Point{after.Left - before.Left, after.Top - before.Top};
    };
    struct Case {
        const char* where;
        gfx::Point at; // client coordinates of the window
        bool moves;
    } const cases[] = {
        {"free surface, bottom left", {100, 570}, true},
        {"free surface between groups", {300, 76}, true},
        {"search group", {20, 12}, false},
        {"receiver list", {100, 150}, false},
        {"code group, label area", {200, 340}, false},
        {"update button", {500, 570}, false},
    };
    // The window is not put back between presses. Two free spots with three buttons each carry it
    // 180 right and 120 down in all, which is why each press is measured against its own start.
    for (const Case& c : cases)
        for (display::MouseButton button :
             {display::MouseButton::Left, display::MouseButton::Right, display::MouseButton::Middle}) {
            gfx::Point moved = press(c.at, button);
            if (c.moves)
                EXPECT_EQ(moved, (gfx::Point{30, 20})) << c.where << " button " << int(button);
            else
                EXPECT_EQ(moved, (gfx::Point{0, 0})) << c.where << " button " << int(button);
        }
    EXPECT_TRUE(Boxes.empty());
}

} // namespace
} // namespace vorlin::app::testing
