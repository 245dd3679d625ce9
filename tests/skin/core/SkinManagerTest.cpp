/*
 * Runs a skin manager through its public calls and reads back what it exposes: resolved
 * directories, loaded records, recoloured pixels, mask indexes, the commands sent to controls and
 * the change animation. The usual path is a manager, a stored skin put into its InternalSkins
 * collection, then SetSkinName, which does the loading into Records(), SkinData() and ConstData().
 * Skins, directory and design state therefore have to be in place before the name is set. The skin
 * directory variable belongs to the whole process, so the fixture clears it around its tests.
 * Recorder controls append the commands they receive to a shared log, whose order is then
 * compared.
 */
#include "skin/core/sSkinManager.h"

#include "platform/gfx/ImageCodecs.h"
#include "tests/platform/ui/UiFixture.h"

#include <filesystem>
#include <fstream>

namespace vorlin::skin {
namespace {

namespace fs = std::filesystem;
using gfx::MakeColor;

TEST(SkinDirectory, ResolvedByTheRules)
{
    struct Case {
        const char* directory;
        const char* app;
        const char* resolved;
    } const cases[] = {
        {"..\\Skins", "C:\\A\\B\\", "C:\\A\\Skins\\"},
        {"Skins", "C:\\A\\B\\", "C:\\A\\B\\Skins\\"},
        {".\\Skins", "C:\\A\\B\\", "C:\\A\\B\\Skins\\"},
        {"D:", "C:\\A\\B\\", "D:\\"},
        {"D", "", "D:\\"},
        {"\\\\server\\skins", "C:\\A\\", "\\\\server\\skins\\"},
        {"c:\\Skins", "C:\\A\\", "c:\\Skins\\"},
        {"c:\\Skins/", "C:\\A\\", "c:\\Skins\\"},
        {"../skins", "/opt/vorlin/", "/opt/skins\\"},
        {"./skins", "/opt/vorlin/", "/opt/vorlin/skins\\"},
        {"/usr/share/vorlin/skins", "/opt/vorlin/", "/usr/share/vorlin/skins\\"},
        {"", "/opt/vorlin/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveSkinDirectory(c.directory, c.app), c.resolved) << c.directory;
}

// A stored skin with a few sections and masks over a small master bitmap.
void AddStoredSkin(TsSkinManager& m, const std::string& name)
{
    TsStoredSkin* skin = m.InternalSkins()->Add();
    skin->Name = name;
    skin->Version = 5.0;
    // A red ground with three special pixels for the recolouring test: the key colour and a grey,
    // which a hue shift must leave alone, and (200, 100, 0), whose channels average exactly 100,
    // so saturation results come out as whole numbers.
    Bitmap master(8, 4);
    master.Fill(MakeColor(255, 0, 0));
    master.SetPixel(0, 0, kKeyColor);
    master.SetPixel(1, 0, MakeColor(90, 90, 90));
    master.SetPixel(2, 0, MakeColor(200, 100, 0));
    skin->MasterBitmap()->SetBitmap(master);
    // The position of a section in this collection becomes its index in Records().Sections, so the
    // order of the calls below is part of the tests: GLOBALINFO must stay 0 and TABTOP 1.
    auto section = [&](const char* n, const char* parent, int32_t colour) {
        TsSkinGeneral* g = skin->GeneralData()->Add();
        g->SectionName = n;
        g->ParentClass = parent;
        g->Color = colour;
        // Colours are integers with red in the low byte, so 255 is red and 65280 is green. The -1
        // entries mark colours that are not set and have to pass through recolouring unchanged.
        g->FontColor = "255 -1 65280 -1 -1";
        g->GradientData = "255;65280;100;0;0";
    };
    section("GLOBALINFO", "", 255);
    section("TABTOP", "", 0x808080);
    section("TABBOTTOM", "TABTOP", 0);
    // A section that is its own parent, then two that name each other. A parent walk without a
    // stop would never end on these.
    section("SELF", "SELF", 0);
    section("LOOPA", "LOOPB", 0);
    section("LOOPB", "LOOPA", 0);
    // A strip 6 wide and 2 high with three images gives states of 2 x 2. Mask indexes follow the
    // order of these calls: BORDERSMASK is 0 and BOXCHECKED is 1.
    auto mask = [&](const char* s, const char* p) {
        TsSkinImage* i = skin->Images()->Add();
        i->SectionName = s;
        i->PropertyName = p;
        i->Right = 6;
        i->Bottom = 2;
        i->ImageCount = 3;
    };
    mask("TABTOP", "BORDERSMASK");
    mask("GLOBALINFO", "BOXCHECKED");
}

// Clears the directory variable before a test as well as after it, because a value inherited from
// the shell would otherwise send the lookup to folders the test did not create.
class SkinManagerTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ::unsetenv("VORLIN_SKIN_DIR");
    }
    void TearDown() override
    {
        ::unsetenv("VORLIN_SKIN_DIR");
        UiTest::TearDown();
    }
};

// Walks through the life of a manager with one stored skin: empty, loaded by its name, then asked
// for a name that does not exist.
TEST_F(SkinManagerTest, LoadsTheStoredSkinByName)
{
    TsSkinManager m(nullptr);
    // Constructing a manager is enough to make it the default one; until a skin is loaded its
    // version text reads "N/A".
    EXPECT_EQ(DefaultManager(), &m);
    EXPECT_EQ(m.SkinInfo(), "N/A");
    AddStoredSkin(m, "Umbra (internal)");
    m.SetSkinName("Umbra (internal)"); // no folder of that name under c:\Skins
    EXPECT_TRUE(m.SkinData().Loaded);
    EXPECT_EQ(m.SkinInfo(), "5");
    // An empty folder tells a stored skin from one read from disk.
    EXPECT_EQ(m.SkinData().SkinFolder, "");
    EXPECT_EQ(m.Records().Sections.size(), 6u);
    EXPECT_EQ(m.GlobalColor(), 255u);
    // The global font colour is the first of the five numbers in GLOBALINFO's FontColor string.
    EXPECT_EQ(m.GlobalFontColor(), 255u);
    EXPECT_EQ(m.ConstData().GlobalInfo, 0);
    // ConstData keeps mask indexes looked up while loading: BOXCHECKED was added second, hence 1.
    EXPECT_EQ(m.ConstData().CheckBoxes[0], 1);
    EXPECT_EQ(m.ConstData().Tabs[1].Borders, 0); // TABBOTTOM falls back to TABTOP's
    EXPECT_EQ(m.StateImageSize(0), (gfx::Size{2, 2}));

    // An unknown name does not leave the manager without a skin while stored ones exist. It takes
    // the first stored skin and its SkinName changes to match, so the name read back can differ
    // from the name set.
    m.SetSkinName("No such skin");
    EXPECT_EQ(m.SkinName(), "Umbra (internal)"); // the first stored skin
    EXPECT_TRUE(m.Active());
}

// With nothing to fall back on the manager turns inactive, and its getters give neutral values
// instead of failing: the system button face for the colour, the key colour for the font and -1
// for the section index.
TEST_F(SkinManagerTest, WithoutStoredSkinsANameThatMatchesNothingDeactivates)
{
    TsSkinManager m(nullptr);
    m.SetSkinName("Nothing");
    EXPECT_FALSE(m.Active());
    EXPECT_EQ(m.SkinInfo(), "N/A");
    EXPECT_EQ(m.GlobalColor(), gfx::ColorToRGB(gfx::clBtnFace));
    EXPECT_EQ(m.GlobalFontColor(), kKeyColor);
    EXPECT_EQ(m.ConstData().GlobalInfo, -1);
}

TEST_F(SkinManagerTest, FolderSkinsLoadByNameFromTheSkinDirectory)
{
    // The process id keeps test runs that happen at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("vorlin-skins-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Light");
    // Holds a valid Options.dat, so its absence from the list further down is due to the leading
    // dot and not to a missing file.
    fs::create_directories(dir / ".hidden");
    std::ofstream(dir / ".hidden" / "Options.dat") << "[GLOBALINFO]\n";
    std::ofstream(dir / "Light" / "Options.dat") << "[GLOBALINFO]\nVERSION=4.6\nCOLOR=12632256\n";
    ::setenv("VORLIN_SKIN_DIR", dir.c_str(), 1);
    TsSkinManager m(nullptr);
    AddStoredSkin(m, "Umbra (internal)");
    m.SetSkinName("Light");
    EXPECT_EQ(m.SkinInfo(), "4.6");
    // The folder is kept with a closing slash, and it is filled here although a stored skin is
    // present too: the requested name was found on disk.
    EXPECT_EQ(m.SkinData().SkinFolder, dir.string() + "/Light/");
    EXPECT_EQ(m.GlobalColor(), 12632256u);
    std::vector<std::string> names;
    // The return value is the stored skin's name even while Light is the active one; the vector
    // receives folder and stored names together, sorted.
    EXPECT_EQ(m.ListSkinNames(names), "Umbra (internal)");
    EXPECT_EQ(names, (std::vector<std::string>{"Light", "Umbra (internal)"}));
    fs::remove_all(dir);
}

// A directory with a drive letter is not used as a path. The skin is searched in the variable's
// folder, then the user's data folder, then the system data folders in their listed order, and the
// first folder that has it wins. The same skin names are spread over several folders so that each
// row of the table can show which one was chosen.
TEST_F(SkinManagerTest, ADriveLetterDirectoryMeansThePlatformSkinFolders)
{
    const fs::path root = fs::temp_directory_path() / ("vorlin-skin-folders-" + std::to_string(::getpid()));
    const fs::path variable = root / "variable", user = root / "home/vorlin/skins", first = root / "a/vorlin/skins",
                   second = root / "b/vorlin/skins";
    // A subfolder counts as a skin through its Options.dat; the bare NoOptions folder made below
    // lacks one and must be passed over.
    auto put = [](const fs::path& folder, const std::string& name, int colour) {
        fs::create_directories(folder / name);
        std::ofstream(folder / name / "Options.dat") << "[GLOBALINFO]\nVERSION=5\nCOLOR=" << colour << "\n";
    };
    put(variable, "Everywhere", 1);
    put(user, "Everywhere", 2);
    put(user, "Shared", 2);
    put(first, "Shared", 3);
    put(first, "Everywhere", 3);
    put(second, "Shared", 4);
    put(second, "Last", 4);
    fs::create_directories(second / "NoOptions");
    // The user and system locations follow the XDG convention: one home directory, and a
    // colon-separated list searched from left to right. The manager looks in vorlin/skins below
    // each.
    Environment.Set("XDG_DATA_HOME", (root / "home").string());
    Environment.Set("XDG_DATA_DIRS", (root / "a").string() + ":" + (root / "b").string());
    // For example, Shared lies in user, first and second, and without the variable user wins,
    // whereas Last is found in second after the others fail. In the final row the directory is a
    // real path, so Everywhere is not looked for in the platform folders, although two of them
    // have it, and the stored skin is taken.
    struct Case {
        bool variableSet;
        std::string directory, skin;
        fs::path from; // empty: the stored skin
    } const cases[] = {
        {true, "c:\\Skins", "Everywhere", variable},
        {false, "c:\\Skins", "Everywhere", user},
        {false, "D:\\Other\\Skins", "Shared", user},
        {false, "c:\\Skins", "Last", second},
        {false, "c:\\Skins", "NoOptions", {}},
        {true, "c:\\Skins", "Nowhere", {}},
        // Other directories keep their rules: the variable, else the path itself.
        {true, (root / "b/vorlin/skins").string(), "Everywhere", variable},
        {false, (root / "b/vorlin/skins").string(), "Shared", second},
        {false, (root / "b/vorlin/skins").string(), "Everywhere", {}},
    };
    for (const Case& c : cases) {
        // An empty optional stands for the variable being unset, which differs from setting it to
        // an empty text.
        Environment.Set("VORLIN_SKIN_DIR", c.variableSet ? std::optional<std::string>(variable.string()) : std::nullopt);
        TsSkinManager m(nullptr);
        AddStoredSkin(m, "Stored");
        // Must come before SetSkinName, since the name is what starts the search in this
        // directory.
        m.SetSkinDirectory(c.directory);
        m.SetSkinName(c.skin);
        const std::string what = c.directory + " " + c.skin + (c.variableSet ? " (variable set)" : "");
        EXPECT_EQ(m.SkinData().SkinFolder, c.from.empty() ? "" : c.from.string() + "/" + c.skin + "/") << what;
        EXPECT_EQ(m.SkinName(), c.from.empty() ? "Stored" : c.skin) << what;
    }
    // Names of every folder, each once, with the stored skins.
    Environment.Set("VORLIN_SKIN_DIR", variable.string());
    TsSkinManager m(nullptr);
    AddStoredSkin(m, "Stored");
    std::vector<std::string> names;
    m.ListSkinNames(names);
    // Everywhere and Shared exist in several folders but are listed once, and NoOptions does not
    // appear.
    EXPECT_EQ(names, (std::vector<std::string>{"Everywhere", "Last", "Shared", "Stored"}));
    fs::remove_all(root);
}

// Each setter works from the skin's original data and not from the previous result, so amounts do
// not pile up. The saturation steps show it: going from 50 to -100 ends at the grey of the
// original pixel.
TEST_F(SkinManagerTest, HueAndSaturationRecolourPixelsAndColours)
{
    TsSkinManager m(nullptr);
    AddStoredSkin(m, "S");
    m.SetSkinName("S");
    // Read through this reference until the next setter call; after that the bitmap is fetched
    // from Records() again.
    const Bitmap& master = m.Records().MasterBitmap;
    // Red has hue 0, so a shift of 120 degrees lands on pure green. Section colours, font colours
    // and gradient stops have to turn together with the bitmap, or painted areas would no longer
    // match their borders.
    m.SetHueOffset(120);
    EXPECT_EQ(master.GetPixel(3, 3), MakeColor(0, 255, 0)); // red turns green
    EXPECT_EQ(master.GetPixel(0, 0), kKeyColor);            // magenta stays
    EXPECT_EQ(master.GetPixel(1, 0), MakeColor(90, 90, 90)); // grey stays
    EXPECT_EQ(m.Records().Sections[0].Color, MakeColor(0, 255, 0));
    EXPECT_EQ(m.Records().Sections[0].FontColor[1], -1); // -1 stays
    EXPECT_EQ(Color(m.Records().Sections[0].FontColor[0]), MakeColor(0, 255, 0));
    EXPECT_EQ(m.Records().Sections[0].GradientArray[0].Color1, MakeColor(0, 255, 0));
    m.SetHueOffset(0);
    EXPECT_EQ(m.Records().MasterBitmap.GetPixel(3, 3), MakeColor(255, 0, 0)); // fresh data again

    // Each channel moves away from the pixel's average by the given percentage. For (200, 100, 0)
    // the average is 100: red becomes 200 + 50 = 250, green stays at 100, and blue would be -50
    // and is held at 0.
    m.SetSaturation(50);
    EXPECT_EQ(m.Records().MasterBitmap.GetPixel(2, 0), MakeColor(250, 100, 0));
    // At -100 the distance to the average vanishes and the pixel turns grey. Had the previous
    // (250, 100, 0) been the input, the average would be 116 and not 100.
    m.SetSaturation(-100);
    EXPECT_EQ(m.Records().MasterBitmap.GetPixel(2, 0), MakeColor(100, 100, 100));
    EXPECT_EQ(m.Records().Sections[1].Color, 0x808080u);
    m.SetSaturation(101); // an amount of 0: nothing changes
    EXPECT_EQ(m.Records().MasterBitmap.GetPixel(2, 0), MakeColor(200, 100, 0));
}

// FindMask climbs from a section to its parent until a mask is found, the chain ends or it closes
// on itself. TABBOTTOM has no mask of its own and gets index 0 from TABTOP; SELF and LOOPA must
// come back with -1 instead of hanging.
TEST_F(SkinManagerTest, MaskLookupsFallBackToParentsWithoutLooping)
{
    TsSkinManager m(nullptr);
    AddStoredSkin(m, "S");
    m.SetSkinName("S");
    struct Case {
        const char* section;
        const char* property;
        int32_t expected;
    } const cases[] = {
        {"TABBOTTOM", "BORDERSMASK", 0}, {"TABTOP", "BORDERSMASK", 0}, {"SELF", "BORDERSMASK", -1},
        {"LOOPA", "BORDERSMASK", -1},    {"TABTOP", "GLYPHMASK", -1},  {"", "BORDERSMASK", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.FindMask(m.FindSection(c.section), c.section, c.property), c.expected) << c.section;
    // The direct lookup does not climb, so the section that succeeded above through its parent
    // finds nothing here.
    EXPECT_EQ(m.FindMaskDirect("TABBOTTOM", "BORDERSMASK"), -1);
    // A section index of -1 gives -1 even when the name beside it exists, so the result of a
    // failed FindSection can be passed straight on.
    EXPECT_EQ(m.FindMask(-1, "TABTOP", "BORDERSMASK"), -1);
    // The record is there, as the table shows, but it is not a texture, so the texture search
    // skips it.
    EXPECT_EQ(m.FindTexture(m.FindSection("TABTOP"), "TABTOP", "BORDERSMASK"), -1);
    EXPECT_EQ(m.FindPattern(0, "GLOBALINFO", "PATTERN"), -1);
    EXPECT_EQ(m.FindSection("tabtop"), -1); // exact names
}

// A skinned control: answers "are you skinned" and records the commands.
class TRecorder : public ui::TWinControl {
public:
    TRecorder(ui::TComponent* owner, std::vector<std::string>& log) : TWinControl(owner), fLog(log) {}
    void WndProc(ui::TMessage& m) override
    {
        if (m.Msg == SM_CORVCMD) {
            const uint32_t command = CommandOf(m.WParam);
            // Answering 1 is how a control declares itself skinned. The question is kept out of
            // the log, which then holds just the commands that were broadcast.
            if (command == AC_CTRLHANDLED) {
                m.Result = 1;
                return;
            }
            // The command ends here and is not handed to the base class, unlike in the graphic
            // recorder, which logs and passes it on.
            fLog.push_back(Name() + ":" + std::to_string(command));
            return;
        }
        TWinControl::WndProc(m);
    }

private:
    std::vector<std::string>& fLog;
};

class TGraphicRecorder : public ui::TGraphicControl {
public:
    TGraphicRecorder(ui::TComponent* owner, std::vector<std::string>& log) : TGraphicControl(owner), fLog(log) {}
    void WndProc(ui::TMessage& m) override
    {
        // No special case for the "are you skinned" question: if the manager put it to graphic
        // controls it would show up in the log, and the expected lists have no such entry.
        if (m.Msg == SM_CORVCMD)
            fLog.push_back(Name() + ":" + std::to_string(CommandOf(m.WParam)));
        TGraphicControl::WndProc(m);
    }

private:
    std::vector<std::string>& fLog;
};

// The forms are built before the manager so that its first load already has an audience. Setting
// the name sends three commands, 1, 16 and 3, and each one goes through the whole tree before the
// next begins. A control that is not skinned gets no entry of its own, but its children are still
// reached.
TEST_F(SkinManagerTest, BroadcastsReachFormsAndNestedControlsInOrder)
{
    std::vector<std::string> log;
    auto* form = new ui::TForm(App.get());
    App->AddForm(form);
    auto* outer = new TRecorder(form, log);
    outer->SetName("outer");
    outer->SetParent(form);
    auto* plain = new ui::TWinControl(form); // not skinned: looked through
    plain->SetName("plain");
    plain->SetParent(form);
    auto* inner = new TRecorder(form, log);
    inner->SetName("inner");
    inner->SetParent(plain);
    auto* label = new TGraphicRecorder(form, log);
    label->SetName("label");
    label->SetParent(plain);
    auto* loading = new ui::TForm(App.get()); // a form still being read gets nothing
    loading->SetState(ui::csLoading, true);
    auto* hidden = new TRecorder(loading, log);
    hidden->SetName("hidden");
    hidden->SetParent(loading);

    TsSkinManager m(nullptr);
    AddStoredSkin(m, "S");
    m.SetSkinName("S");
    EXPECT_EQ(log, (std::vector<std::string>{"outer:1", "inner:1", "label:1", "outer:16", "inner:16", "label:16",
                                             "outer:3", "inner:3", "label:3"}));
    log.clear();
    // Deactivating sends the single command 2 and empties the mask records, so mask indexes kept
    // from before are no longer valid.
    m.SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"outer:2", "inner:2", "label:2"}));
    EXPECT_TRUE(m.Records().Masks.empty());
    loading->SetState(ui::csLoading, false);
}

// A form that notes when its drawing is switched and which commands it hears.
class TOrderForm : public ui::TForm {
public:
    TOrderForm(ui::TComponent* owner, std::vector<std::string>& log) : TForm(owner), fLog(log) {}
    void WndProc(ui::TMessage& m) override
    {
        // A WParam of zero switches drawing off and any other value switches it on. Both kinds of
        // message still go to the base class, so the form behaves normally while it is watched.
        if (m.Msg == win::WM_SETREDRAW)
            fLog.push_back(m.WParam ? "drawing on" : "drawing off");
        else if (m.Msg == SM_CORVCMD)
            fLog.push_back(std::to_string(CommandOf(m.WParam)));
        TForm::WndProc(m);
    }

private:
    std::vector<std::string>& fLog;
};

// Guards the order that keeps a half-changed skin off the screen: drawing is switched off,
// commands 1, 16 and 3 are delivered, and drawing comes back afterwards.
TEST_F(SkinManagerTest, ASkinIsActivatedWithTheFormsDrawingOff)
{
    std::vector<std::string> log;
    auto* form = new TOrderForm(App.get(), log);
    form->SetBounds(10, 10, 200, 120);
    App->AddForm(form);
    // Showing the form and draining the queue gives it a window and makes it the main form before
    // the manager exists.
    form->Show();
    App->ProcessMessages();
    ASSERT_EQ(App->MainForm(), form);
    TsSkinManager m(nullptr);
    AddStoredSkin(m, "S");
    // Drops whatever was logged while the form was being shown.
    log.clear();
    m.SetSkinName("S");
    // The form itself gets 3 once more from the manager after drawing is back on.
    std::vector<std::string> order;
    // Runs of equal entries are folded into one, because a form may hear the same command several
    // times in a row; the test is about the sequence and not the number of deliveries.
    for (const std::string& entry : log)
        if (order.empty() || order.back() != entry)
            order.push_back(entry);
    // Has to be an ASSERT: with fewer entries, begin() + 5 below would run past the end of the
    // vector.
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ((std::vector<std::string>(order.begin(), order.begin() + 5)),
              (std::vector<std::string>{"drawing off", "1", "16", "3", "drawing on"}));
}

TEST_F(SkinManagerTest, ReadFromADefinitionTheSkinLoadsWhenTheNameArrives)
{
    // The definition names the class as text, so it must be registered before the form is read.
    RegisterSkinManager();
    // InternalSkins stands before SkinName in the text. Properties are applied as they are read,
    // so the collection is already filled when the name arrives and triggers the load.
    auto* form = MakeForm("object F: TTestForm\n"
                          "  object sSkinManager1: TsSkinManager\n"
                          "    InternalSkins = <\n"
                          "      item\n"
                          "        Name = 'Umbra (internal)'\n"
                          "        GeneralData = <\n"
                          "          item\n"
                          "            SectionName = 'GLOBALINFO'\n"
                          "            Color = 8874591\n"
                          "          end>\n"
                          "        Version = 5.000000000000000000\n"
                          "      end>\n"
                          "    SkinDirectory = 'c:\\Skins'\n"
                          "    SkinName = 'Umbra (internal)'\n"
                          "    SkinInfo = '5'\n"
                          "  end\n"
                          "end\n");
    auto* m = dynamic_cast<TsSkinManager*>(form->FindComponent("sSkinManager1"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->SkinInfo(), "5");
    EXPECT_EQ(m->GlobalColor(), 8874591u);
    // Not mentioned in the definition, so this is a default that reading must leave in place.
    EXPECT_EQ(m->MenuSupport()->IcoLineSkin, "ICOLINE");
    // The property keeps the text as written, without the closing backslash that
    // ResolveSkinDirectory adds.
    EXPECT_EQ(m->SkinDirectory(), "c:\\Skins");
}

} // namespace
} // namespace vorlin::skin

namespace vorlin::skin {
namespace {

// The limit lies between 4.5 and 4.6: version 4.5 brings up one message while designing, 4.6 none,
// and a running program stays silent even for 4.5.
TEST_F(SkinManagerTest, OldSkinsAreNotedInDesignModeOnly)
{
    struct Case {
        double version;
        bool designing;
        size_t boxes;
    } const cases[] = {{4.5, true, 1}, {4.6, true, 0}, {4.5, false, 0}};
    for (const Case& c : cases) {
        // Boxes is shared by the rounds of this loop, so messages from the previous one have to go
        // first.
        Boxes.clear();
        TsSkinManager m(nullptr);
        AddStoredSkin(m, "Old");
        (*m.InternalSkins())[0]->Version = c.version;
        // Set before the name, since the check happens during loading.
        m.SetState(ui::csDesigning, c.designing);
        m.SetSkinName("Old");
        ASSERT_EQ(Boxes.size(), c.boxes) << c.version;
        if (c.boxes) {
            // rfind with position 0 tests for a prefix; the text after it is left open.
            EXPECT_EQ(Boxes[0].Text.rfind("You use an old version of \"Old\" skin, please update", 0), 0u) << Boxes[0].Text;
        }
    }
}

} // namespace
} // namespace vorlin::skin

#include "skin/core/sAnimation.h"

namespace vorlin::skin {
namespace {

// The weight is the older picture's share, 255 for nearly all of it and 0 for none. The expected
// lists fit one step per 8 units of duration: 100 gives 12 steps of 255 div 12 = 21, so 13 weights
// run from 255 down to 3. A duration of 8 gives one step, and 7 gives none and an empty list.
TEST(SkinChangeAnimation, FrameWeightsAndBlend)
{
    EXPECT_TRUE(AnimationWeights(7).empty());
    EXPECT_EQ(AnimationWeights(8), (std::vector<int32_t>{255, 0}));
    EXPECT_EQ(AnimationWeights(100), (std::vector<int32_t>{255, 234, 213, 192, 171, 150, 129, 108, 87, 66, 45, 24, 3}));
    Bitmap older(2, 2), newer(2, 2), out(2, 2);
    older.Fill(MakeColor(200, 0, 100));
    newer.Fill(MakeColor(0, 200, 100));
    BlendAnimationFrame(out, older, newer, 255);
    EXPECT_EQ(out.GetPixel(1, 1), MakeColor(199, 1, 100)); // 200 * 255 div 256; 200 + (-200 * 255) div 256
    // 128 of 256 is an exact half: red 200 and 0 meet at 100, green 0 and 200 likewise.
    BlendAnimationFrame(out, older, newer, 128);
    EXPECT_EQ(out.GetPixel(0, 0), MakeColor(100, 100, 100));
    BlendAnimationFrame(out, older, newer, 0);
    EXPECT_EQ(out.GetPixel(0, 0), MakeColor(0, 200, 100));
}

TEST_F(SkinManagerTest, TheAnimationLeavesNoWindowBehindAndDrawingOn)
{
    auto* form = new ui::TForm(App.get());
    form->SetBounds(10, 10, 200, 120);
    App->AddForm(form);
    form->Show();
    App->ProcessMessages();
    // Counted with the form already on screen, so a difference afterwards can come only from a
    // window the animation failed to destroy.
    const size_t before = win::GetChildren(win::GetDesktopWindow()).size();
    AnimateSkinChange(form->HandleValue(), 24);
    EXPECT_EQ(win::GetChildren(win::GetDesktopWindow()).size(), before);
    // Drawing is on again: an invalidated form repaints.
    form->Invalidate();
    App->ProcessMessages();
    EXPECT_TRUE(win::IsWindowVisible(form->HandleValue()));
}

} // namespace
} // namespace vorlin::skin

namespace vorlin::skin {
namespace {

// No stored skins are added here, so a folder skin that cannot be found would leave the manager
// inactive instead of being replaced quietly by another one.
TEST_F(SkinManagerTest, TheShippedFolderSkinsLoadWithEveryValueForm)
{
    ::setenv("VORLIN_SKIN_DIR", VORLIN_SKINS, 1);
    for (const char* name : {"Daylight", "Contrast"}) {
        TsSkinManager m(nullptr);
        m.SetSkinName(name);
        ASSERT_TRUE(m.Active()) << name;
        EXPECT_EQ(m.SkinName(), name);
        EXPECT_EQ(m.SkinInfo(), "5") << name;
        EXPECT_FALSE(m.Records().MasterBitmap.IsEmpty()) << name;
        // One row for each way an Options.dat value can describe an image. The flag own tells
        // whether the mask carries a picture of its own or refers to the master bitmap.
        struct Form {
            const char* section;
            const char* property;
            TcvImgType type;
            bool own;
        } const forms[] = {
            {"GLOBALINFO", "BOXCHECKED", TcvImgType::itisaGlyph, false},  // "@"
            {"BUTTON", "BORDERSMASK", TcvImgType::itisaBorder, false},    // "^"
            {"PANEL", "PATTERN", TcvImgType::itisaTexture, false},        // "~"
            {"GLOBALINFO", "BICONCLOSE", TcvImgType::itisaGlyph, true},   // "!"
            {"SPEEDBUTTON", "BORDERSMASK", TcvImgType::itisaBorder, true}, // a file name
            {"EDIT", "BORDERSMASK", TcvImgType::itisaBorder, false},      // "#(...)"
            {"GROUPBOX", "BORDERSMASK", TcvImgType::itisaBorder, false},  // "#" with blanks
        };
        for (const Form& f : forms) {
            // The direct lookup is used so that a parent's mask cannot stand in for an entry that
            // was not parsed.
            const int32_t i = m.FindMaskDirect(f.section, f.property);
            ASSERT_GE(i, 0) << name << " " << f.section << "." << f.property;
            EXPECT_EQ(m.Records().Masks[size_t(i)].ImgType, f.type) << name << " " << f.section;
            EXPECT_EQ(bool(m.Records().Masks[size_t(i)].OwnImage), f.own) << name << " " << f.section;
        }
        // The close face's own picture: three states in a row, the masks below them.
        EXPECT_EQ(m.StateImageSize(m.FindMaskDirect("GLOBALINFO", "BICONCLOSE")), (gfx::Size{43, 20}));
        // Inherited values: the tab at the bottom takes the top one's border through its parent.
        EXPECT_GE(m.FindMask(m.FindSection("TABBOTTOM"), "TABBOTTOM", "BORDERSMASK"), 0) << name;
        std::vector<std::string> names;
        m.ListSkinNames(names);
        // The whole folder is compared, so adding a shipped skin means extending this list.
        EXPECT_EQ(names, (std::vector<std::string>{"Contrast", "Daylight"}));
    }
}

} // namespace
} // namespace vorlin::skin

namespace vorlin::skin {
namespace {

// Assigning lines to CommonSections reloads the active skin and appends the extra sections after
// its own, so existing indexes stay valid and the new ones start at the old count.
TEST_F(SkinManagerTest, CommonSectionsJoinEveryLoadedSkin)
{
    TsSkinManager m(nullptr);
    AddStoredSkin(m, "S");
    m.SetSkinName("S");
    const size_t before = m.Records().Sections.size();
    // Taken by value, because the reload below rebuilds the records it was read from.
    const Color tabColour = m.Records().Sections[size_t(m.FindSection("TABTOP"))].Color;
    m.CommonSections()->Assign({"; extra sections", "[MYPANEL]", "PARENTCLASS = tabtop", "TRANSPARENCY = 40",
                                "[PLAIN]", "COLOR=255"});
    // Blanks go from every line but comments, and the skin is loaded again with the sections added.
    EXPECT_EQ(m.CommonSections()->Items()[2], "PARENTCLASS=tabtop");
    EXPECT_EQ(m.CommonSections()->Items()[0], "; extra sections");
    ASSERT_EQ(m.Records().Sections.size(), before + 2);
    const TsGeneralData& mine = m.Records().Sections[before];
    EXPECT_EQ(mine.SectionName, "MYPANEL");
    // The parent's name is put into capitals in the record, although the stored line keeps
    // "tabtop" as typed. Section lookup needs exact names, so without this the parent would not be
    // found.
    EXPECT_EQ(mine.ParentClass, "TABTOP");
    EXPECT_EQ(mine.Color, tabColour); // from its parent
    // A value given in the section itself takes precedence over what the parent supplies.
    EXPECT_EQ(mine.Transparency, 40);
    const TsGeneralData& plain = m.Records().Sections[before + 1];
    EXPECT_EQ(plain.Color, 255u);
    EXPECT_EQ(plain.BorderColor2, 0u); // no parent, no value: the default
    EXPECT_EQ(plain.ShadowBlur, 6);
    EXPECT_EQ(m.Records().Sections[size_t(m.FindSection("TABTOP"))].Color, tabColour); // no other section changes
}

} // namespace
} // namespace vorlin::skin
