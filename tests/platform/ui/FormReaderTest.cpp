/*
 * Tests the reader that turns a text form definition into a tree of components, covering values,
 * references, event handlers and the line numbers in its errors. One large definition is read and
 * its components are looked up by name. Two small probe classes record what ordinary controls
 * would not show: the order of property calls, the number of Loaded calls and the raw bytes
 * received. Tests that expect an error call ReadComponent on a form they create and delete
 * themselves, because the read ends in an exception. The last test reaches properties by name at
 * run time.
 */
#include "UiFixture.h"
#include "platform/ui/Buttons.h"

using namespace vorlin;
using namespace vorlin::ui;
using namespace vorlin::ui::testing;

namespace {

// Mixes the kinds of value the reader knows: numbers, strings, enumerations, sets, colours, dotted
// names into the font, character codes, component references and handlers. lblName refers to
// chkExact, which is declared after it, so the reference cannot be resolved at the moment it is
// read.
const char* kForm = R"(object frmTest: TTestForm
  Left = 273
  Top = 194
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Vorlin 0.9'
  ClientHeight = 300
  ClientWidth = 400
  Color = clGray
  Font.Charset = 204
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  KeyPreview = True
  Position = poDesktopCenter
  OnShow = FormShow
  object grpOuter: TGroupBox
    Left = 8
    Top = 8
    Width = 380
    Height = 200
    Caption = 'Search'
    TabOrder = 0
    object grpInner: TGroupBox
      Left = 8
      Top = 16
      Width = 360
      Height = 120
      Caption = #1055#1086#1080#1089#1082 + ' & more'
      TabOrder = 0
      object lblName: TLabel
        Left = 8
        Top = 20
        Caption = '&Name'
        FocusControl = chkExact
      end
      object chkExact: TCheckBox
        Left = 8
        Top = 40
        Caption = 'Exact'
        State = cbChecked
        TabOrder = 0
      end
    end
  end
  object btnOk: TButton
    Left = 300
    Top = 260
    Caption = 'OK'
    Default = True
    Font.Style = [fsBold]
    TabOrder = 1
    OnClick = OkClick
  end
  object tmrTick: TTimer
    Interval = 250
    Enabled = False
  end
end
)";

// Records the order in which its properties are set and how often it is told Loaded.
class TOrderProbe : public TComponent {
public:
    explicit TOrderProbe(TComponent* owner) : TComponent(owner) {}
    // The description is built on the first call and shared from then on. The sequence Alpha,
    // Beta, Gamma given here is the order the test expects the setters to be called in.
    static const ClassInfo& StaticClass()
    {
        static const ClassInfo info = ClassBuilder<TOrderProbe>("TOrderProbe", &TComponent::StaticClass())
                                          .Creatable()
                                          .Int("Alpha", &TOrderProbe::Alpha, &TOrderProbe::SetAlpha, 0)
                                          .Int("Beta", &TOrderProbe::Beta, &TOrderProbe::SetBeta, 0)
                                          .Int("Gamma", &TOrderProbe::Gamma, &TOrderProbe::SetGamma, 0)
                                          .Build();
        return info;
    }
    const ClassInfo& Class() const override { return StaticClass(); }
    int32_t Alpha() const { return fA; }
    // The loading state is sampled here alone, so a test that looks at WasLoading must set Alpha
    // in its definition.
    void SetAlpha(int32_t v) { fA = v, Order.push_back("Alpha"), WasLoading = HasState(csLoading); }
    int32_t Beta() const { return fB; }
    void SetBeta(int32_t v) { fB = v, Order.push_back("Beta"); }
    int32_t Gamma() const { return fC; }
    void SetGamma(int32_t v) { fC = v, Order.push_back("Gamma"); }
    // The base class does its own work first; the count then shows a second call as 2.
    void Loaded() override
    {
        TComponent::Loaded();
        ++LoadedCount;
    }
    // Grows by one name for each setter call and is never cleared, so a property set twice would
    // appear twice.
    std::vector<std::string> Order;
    int LoadedCount = 0;
    bool WasLoading = false;

private:
    int32_t fA = 0, fB = 0, fC = 0;
};

// Keeps the bytes of its one binary property.
class TBytesProbe : public TComponent {
public:
    explicit TBytesProbe(TComponent* owner) : TComponent(owner) {}
    static const ClassInfo& StaticClass()
    {
        // Data is registered with a setter and no getter, so the test reads the public member to
        // see what arrived.
        static const ClassInfo info = ClassBuilder<TBytesProbe>("TBytesProbe", &TComponent::StaticClass())
                                          .Creatable()
                                          .Bytes("Data", &TBytesProbe::SetData)
                                          .Int("Alpha", &TBytesProbe::Alpha, &TBytesProbe::SetAlpha, 0)
                                          .Build();
        return info;
    }
    const ClassInfo& Class() const override { return StaticClass(); }
    // Each call replaces the earlier bytes, so the last block read is the one that remains.
    void SetData(const std::vector<uint8_t>& data) { Data = data; }
    int32_t Alpha() const { return 0; }
    void SetAlpha(int32_t) {}
    std::vector<uint8_t> Data;
};

} // namespace

using FormReaderTest = UiTest;

TEST_F(FormReaderTest, BuildsTheTreeWithEveryPropertyKind)
{
    // The definition names two handlers, and both are passed in because the reader refuses a
    // method the form does not have.
    TTestForm* form = MakeForm(kForm, {"FormShow", "OkClick"});
    EXPECT_EQ(form->Name(), "frmTest");
    EXPECT_EQ(form->Caption(), "Vorlin 0.9");
    EXPECT_EQ(form->BorderStyle(), TBorderStyle::bsSingle);
    // A set is stored as one bit for each member, so the two icons are compared as a combined
    // value.
    EXPECT_EQ(form->BorderIcons(), uint32_t(biSystemMenu | biMinimize));
    EXPECT_EQ(form->GetColor(), clGray);
    EXPECT_EQ(form->Position(), TPosition::poDesktopCenter);
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(form->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(form->Font()->Charset(), 204);

    auto* outer = dynamic_cast<TGroupBox*>(form->FindComponent("grpOuter"));
    auto* inner = dynamic_cast<TGroupBox*>(form->FindComponent("grpInner"));
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("lblName"));
    auto* check = dynamic_cast<TCheckBox*>(form->FindComponent("chkExact"));
    auto* ok = dynamic_cast<TButton*>(form->FindComponent("btnOk"));
    auto* timer = dynamic_cast<TTimer*>(form->FindComponent("tmrTick"));
    // Stops the test here if a component is missing or has the wrong class, before the pointers
    // are used.
    ASSERT_TRUE(outer && inner && label && check && ok && timer);
    EXPECT_EQ(inner->Parent(), outer);
    EXPECT_EQ(label->Parent(), inner);
    EXPECT_EQ(label->Owner(), form) << "the root owns every component";
    // The five codes are Unicode characters, from 1055 for the first letter to 1082 for the last,
    // and the plus sign joins the quoted part on.
    EXPECT_EQ(inner->Caption(), "Поиск & more");
    EXPECT_EQ(label->FocusControl(), check) << "references are resolved after reading";
    // The definition sets State, not Checked; cbChecked must show up through both.
    EXPECT_TRUE(check->Checked());
    EXPECT_TRUE(ok->Default());
    EXPECT_EQ(ok->Font()->Style(), uint32_t(fsBold));
    // Giving the button its own Font.Style ends its use of the parent's font. The label sets
    // nothing and still follows the form's font through two nested group boxes.
    EXPECT_FALSE(ok->ParentFont());
    EXPECT_TRUE(label->ParentFont());
    EXPECT_EQ(label->Font()->Name(), "MS Sans Serif") << "the parent's font is taken over";
    EXPECT_EQ(timer->Interval(), 250u);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_GT(label->Width(), 0) << "auto-sized after loading";
    EXPECT_FALSE(form->HasState(csLoading));
    EXPECT_FALSE(label->HasState(csLoading | csReading));

    // Client size: the frame is added to the stored client size.
    form->Show();
    EXPECT_EQ(form->ClientWidth(), 400);
    EXPECT_EQ(form->ClientHeight(), 300);
    // Reading the form fires no event: OnShow is recorded once, when Show is called.
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"FormShow"}));
    gfx::Rect work = win::GetWorkArea();
    // Position wins over the stored Left of 273. A form 406 wide in a work area of 1920 would
    // start at (1920 - 406) / 2 = 757.
    EXPECT_EQ(form->Left(), (work.Width() - form->Width()) / 2) << "centred on the desktop";

    Click(ok);
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"FormShow", "OkClick"}));
}

TEST_F(FormReaderTest, PropertiesAreSetInDeclaredOrderAndLoadedComesOnce)
{
    // The reader finds classes by name, so the probe must be registered before a definition
    // mentions it.
    RegisterClass(TOrderProbe::StaticClass());
    TTestForm* form = MakeForm(R"(object f: TTestForm
  object one: TOrderProbe
    Gamma = 3
    Alpha = 1
    Beta = 2
  end
  object two: TOrderProbe
    Beta = 5
  end
end)");
    auto* one = dynamic_cast<TOrderProbe*>(form->FindComponent("one"));
    auto* two = dynamic_cast<TOrderProbe*>(form->FindComponent("two"));
    ASSERT_TRUE(one && two);
    // The text lists Gamma, Alpha, Beta. The setters are called in the order of the class
    // description instead, so a property can rely on those declared before it however the text is
    // arranged.
    EXPECT_EQ(one->Order, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(one->WasLoading);
    // Each object is told once, though two objects are read within one form.
    EXPECT_EQ(one->LoadedCount, 1);
    EXPECT_EQ(two->LoadedCount, 1);
    EXPECT_EQ(two->Beta(), 5);
}

TEST_F(FormReaderTest, BrokenDefinitionsNameTheLineAndWhatWasExpected)
{
    struct Case {
        const char* Name;
        const char* Text;
        int Line;
        // A fragment of the message, so the wording around it may change without breaking the row.
        const char* Says;
    } cases[] = {
        {"no end", "object f: TTestForm\n  Caption = 'x'\n", 3, "expected a property, 'object' or 'end'"},
        {"unknown property", "object f: TTestForm\n  Colour = clRed\nend", 2, "expected a property of TTestForm but found 'Colour'"},
        {"unknown class", "object f: TTestForm\n  object b: TNoSuchThing\n  end\nend", 2, "class TNoSuchThing is not known"},
        {"bad enumeration", "object f: TTestForm\n  BorderStyle = bsRound\nend", 2, "expected one of bsNone"},
        {"bad set member", "object f: TTestForm\n  BorderIcons = [biSystemMenu, biClose]\nend", 2, "expected a set of"},
        {"string for a number", "object f: TTestForm\n  Left = 'ten'\nend", 2, "expected a number for Left"},
        {"open string", "object f: TTestForm\n  Caption = 'Vorlin\nend", 2, "closing quote"},
        {"missing equals", "object f: TTestForm\n  Caption 'x'\nend", 2, "expected '='"},
        {"missing method", "object f: TTestForm\n  OnShow = NoSuchHandler\nend", 2, "expected a method of TTestForm but found 'NoSuchHandler'"},
        {"missing component", "object f: TTestForm\n  object l: TLabel\n    FocusControl = nobody\n  end\nend", 3, "expected a component name but found 'nobody'"},
        {"wrong component kind", "object f: TTestForm\n  object t: TTimer\n  end\n  object l: TLabel\n    FocusControl = t\n  end\nend", 5, "cannot be used for FocusControl"},
        {"duplicate name", "object f: TTestForm\n  object a: TLabel\n  end\n  object a: TButton\n  end\nend", 4, "already exists"},
        {"text after the end", "object f: TTestForm\nend\nend", 3, "expected the end of the definition"},
        {"bad hex digit", "object f: TTestForm\n  object i: TImageList\n    Bitmap = {\n      0A0G\n    }\n  end\nend", 4,
         "expected hexadecimal digits but found 'G'"},
        {"odd hex digits", "object f: TTestForm\n  object i: TImageList\n    Bitmap = {\n      0A 0\n    }\n  end\nend", 3,
         "even number of hexadecimal digits"},
        {"open hex block", "object f: TTestForm\n  object i: TImageList\n    Bitmap = {\n      0A0B\n", 5,
         "expected hexadecimal digits but found the end of the text"},
    };
    // The hex rows use TImageList. Unregistered, it would fail as an unknown class before its
    // Bitmap was read.
    RegisterPictureControls();
    for (const Case& c : cases) {
        auto* form = new TTestForm(App.get());
        try {
            ReadComponent(*form, c.Text);
            // Records the failure without stopping, so the remaining rows are still tried.
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const FormReadError& e) {
            EXPECT_EQ(e.Line(), c.Line) << c.Name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << c.Name << ": " << e.what();
            // The line must appear in the text people read as well as in Line().
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.Line)), std::string::npos) << e.what();
        }
        // Placed after the try block so that the form is freed whether or not the read threw.
        delete form;
    }
}

TEST_F(FormReaderTest, HexBlocksReadTheSameHoweverTheirDigitsAreLaidOut)
{
    // Each block holds 0A 0B C0 FF; the line after it names an unknown
    // property, so the error's line shows the block's lines were counted.
    struct Case {
        const char* Name;
        const char* Block;
        int BadLine;
    } cases[] = {
        {"one line", "{0A0BC0FF}", 4},
        {"pairs on lines of their own", "{\n  0A0B\n  C0FF\n}", 7},
        {"blanks between pairs", "{ 0A 0B\tC0 FF }", 4},
        {"a pair split by a line end", "{\n  0A0\n  BC0FF\n}", 7},
        {"lower-case digits", "{0a0bc0ff}", 4},
        {"a comment between lines", "{\n  0A0B // header\n  C0FF\n}", 7},
        {"a brace inside a comment", "{\n  0A0B // } not the end\n  C0FF\n}", 7},
        {"an empty block before the bytes", "{}\n  Data = {0A0BC0FF}", 5},
    };
    RegisterClass(TBytesProbe::StaticClass());
    for (const Case& c : cases) {
        // Both reads share this beginning, which ends right after the closing brace, so they
        // differ only in what follows the block.
        const std::string head = std::string("object f: TTestForm\n  object p: TBytesProbe\n    Data = ") + c.Block;
        TTestForm* form = MakeForm(head + "\n  end\nend");
        auto* probe = dynamic_cast<TBytesProbe*>(form->FindComponent("p"));
        ASSERT_NE(probe, nullptr) << c.Name;
        // A brace in a comment must not end the block, and a pair split by a line end must still
        // make one byte: "0A0" and "BC0FF" join into 0A 0B C0 FF.
        EXPECT_EQ(probe->Data, (std::vector<uint8_t>{0x0A, 0x0B, 0xC0, 0xFF})) << c.Name;
        delete form;
        auto* broken = new TTestForm(App.get());
        try {
            // The good text is read first, so an error here comes from the added property and not
            // from the block.
            ReadComponent(*broken, head + "\n    Nothing = 1\n  end\nend");
            ADD_FAILURE() << c.Name << ": the unknown property was taken";
        } catch (const FormReadError& e) {
            EXPECT_EQ(e.Line(), c.BadLine) << c.Name << ": " << e.what();
        }
        delete broken;
    }
}

TEST_F(FormReaderTest, AHandlerOfTheWrongKindIsRefused)
{
    auto* form = new TTestForm(App.get());
    // The name exists but its function takes an int, which OnShow does not pass. The reader
    // therefore has to compare the handler's type as well as find its name.
    form->Methods["Wrong"] = std::function<void(int)>([](int) {});
    try {
        ReadComponent(*form, "object f: TTestForm\n  OnShow = Wrong\nend");
        ADD_FAILURE() << "accepted";
    } catch (const FormReadError& e) {
        EXPECT_NE(std::string(e.what()).find("does not fit the event OnShow"), std::string::npos) << e.what();
    }
    delete form;
}

TEST_F(FormReaderTest, PropertiesCanBeReachedByName)
{
    TTestForm* form = MakeForm(kForm, {"FormShow", "OkClick"});
    TComponent* ok = form->FindComponent("btnOk");
    EXPECT_TRUE(HasProperty(ok, "Caption"));
    EXPECT_TRUE(HasProperty(ok, "caption")) << "names compare without regard to case";
    EXPECT_FALSE(HasProperty(ok, "Lines"));
    // A Boolean reads as an ordinal, with True as 1.
    EXPECT_EQ(GetOrdProperty(ok, "Default"), 1);
    // An unknown name gives -1, which a numeric property could also hold; HasProperty tells the
    // two apart.
    EXPECT_EQ(GetOrdProperty(ok, "NoSuch"), -1);
    SetOrdProperty(ok, "ModalResult", mrOk);
    EXPECT_EQ(dynamic_cast<TButton*>(ok)->ModalResult(), mrOk);
    // Setting an unknown name is silently ignored, so a misspelt name raises no error here, unlike
    // in a form definition.
    SetOrdProperty(ok, "NoSuch", 5); // nothing happens
    // The result has a general type and must be cast. An unknown name gives null, as the next
    // check shows.
    EXPECT_NE(dynamic_cast<TFont*>(GetObjectProperty(ok, "Font")), nullptr);
    EXPECT_EQ(GetObjectProperty(ok, "NoSuch"), nullptr);
    // A component reference is read the same way as an owned object such as the font, and yields
    // the very component it points to.
    EXPECT_EQ(GetObjectProperty(form->FindComponent("lblName"), "FocusControl"), form->FindComponent("chkExact"));
    // The whole chain of ancestors is searched by class name, and a branch the button does not
    // descend from gives false.
    EXPECT_TRUE(ok->InheritsFrom("TWinControl"));
    EXPECT_TRUE(ok->InheritsFrom("TCustomControl"));
    EXPECT_FALSE(ok->InheritsFrom("TGraphicControl"));
}
