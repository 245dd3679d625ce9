/*
 * Drives forms and their controls on a headless display and checks what a user or a program would
 * see. A test builds a form, often from a text definition, shows it, then injects keys and mouse
 * events or sends window messages, and reads back bounds, focus, states and logged handler calls.
 * Input and layout changes take effect when messages are processed, so expectations follow that
 * step. Calls that block, such as ShowModal, MessageBox and Run, are driven from an idle handler
 * set beforehand, since the test body cannot act until they return.
 */
#include "UiFixture.h"

#include <cmath>

using namespace vorlin;
using namespace vorlin::ui;
using namespace vorlin::ui::testing;

using FormTest = UiTest;

namespace {

// Logs its own destruction and the removals it hears of.
class TWitness : public TComponent {
public:
    // A null owner leaves the witness to whoever created it; otherwise the owner deletes it. The
    // log is held by reference and written to by the destructor, so it must be declared before the
    // witnesses that use it.
    TWitness(TComponent* owner, std::vector<std::string>& log) : TComponent(owner), fLog(log) {}
    // This body runs before the TComponent destructor, which sends the removal notices, so "free
    // x" stands in the log ahead of "y heard x go". The name is still readable here because the
    // base part is intact.
    ~TWitness() override { fLog.push_back("free " + Name()); }

protected:
    // Called while c is being destroyed and its derived part is already gone; c->Name() works
    // because it needs just the TComponent part.
    void Notification(TComponent* c, Operation op) override
    {
        if (op == Operation::Remove)
            fLog.push_back(Name() + " heard " + c->Name() + " go");
    }

private:
    std::vector<std::string>& fLog;
};

} // namespace

TEST_F(FormTest, OwnersFreeTheirComponentsLastCreatedFirst)
{
    // Declared ahead of watcher, so it is destroyed after it: the watcher still appends its own
    // "free" line when the test ends.
    std::vector<std::string> log;
    auto name = [](TComponent* c, const char* n) {
        c->SetName(n);
        return c;
    };
    auto watcher = std::make_unique<TWitness>(nullptr, log);
    name(watcher.get(), "watcher");
    {
        // Lives on the stack so that the closing brace destroys it, and with it a and b. The
        // watcher is outside the block and outlives them, which lets it hear of b.
        TWitness owner(nullptr, log);
        name(&owner, "owner");
        auto* a = name(new TWitness(&owner, log), "a");
        auto* b = name(new TWitness(&owner, log), "b");
        auto* c = name(new TWitness(&owner, log), "c");
        EXPECT_EQ(owner.Components(), (std::vector<TComponent*>{a, b, c}));
        // The watcher does not own b, so it has to ask for the notice. It does not ask about a,
        // and the final log accordingly has no "watcher heard a go".
        watcher->FreeNotification(b);
        delete c; // freed alone: its live owner hears of it
        EXPECT_EQ(log, (std::vector<std::string>{"free c", "owner heard c go"}));
        log.clear();
    }
    // The owner goes first, then what it owns, last created first; the
    // watcher hears of the one it asked about.
    EXPECT_EQ(log, (std::vector<std::string>{"free owner", "free b", "watcher heard b go", "free a"}));
}

TEST_F(FormTest, AFreedControlIsForgottenByThoseReferringToIt)
{
    TTestForm* form = MakeForm(R"(object f: TTestForm
  object edit: TButton
  end
  object lbl: TLabel
    FocusControl = edit
  end
end)");
    // The label is looked up before the deletion and must survive it. FocusControl is a plain
    // reference to a sibling, which has to be cleared when the sibling goes or it would dangle;
    // the count of 1 is the label alone.
    auto* lbl = dynamic_cast<TLabel*>(form->FindComponent("lbl"));
    delete form->FindComponent("edit");
    EXPECT_EQ(lbl->FocusControl(), nullptr);
    EXPECT_EQ(form->ControlCount(), 1);
}

TEST_F(FormTest, AnchoredControlsFollowTheirParent)
{
    TTestForm* form = MakeForm(R"(object f: TTestForm
  BorderStyle = bsSizeable
  ClientWidth = 400
  ClientHeight = 300
  object corner: TButton
    Left = 300
    Top = 260
    Width = 90
    Height = 30
    Anchors = [akRight, akBottom]
  end
  object stretch: TGroupBox
    Left = 10
    Top = 10
    Width = 380
    Height = 100
    Anchors = [akLeft, akTop, akRight]
  end
  object fixed: TButton
    Left = 10
    Top = 200
  end
end)");
    form->Show();
    auto* corner = dynamic_cast<TControl*>(form->FindComponent("corner"));
    auto* stretch = dynamic_cast<TControl*>(form->FindComponent("stretch"));
    auto* fixed = dynamic_cast<TControl*>(form->FindComponent("fixed"));
    // The client area grows by 100 across and 50 down. The corner button is held by its right and
    // bottom edges, so it moves whole: 300 + 100 = 400 and 260 + 50 = 310, size unchanged. The
    // group box is held on both sides, so its right edge goes from 390 to 490 while the left stays
    // at 10. The last button names no anchors and stays put.
    form->SetClientWidth(500);
    form->SetClientHeight(350);
    App->ProcessMessages();
    EXPECT_EQ(corner->BoundsRect(), (gfx::Rect{400, 310, 490, 340}));
    EXPECT_EQ(stretch->BoundsRect(), (gfx::Rect{10, 10, 490, 110}));
    EXPECT_EQ(fixed->Left(), 10);
    EXPECT_EQ(fixed->Top(), 200);
}

// A definition is written at 96 pixels per inch; on a display at another
// scale every length of it is taken at that scale, and what touched or
// lined up still does.
TEST_F(FormTest, ADefinitionIsTakenAtTheDisplaysScale)
{
    const std::string definition = R"(object f: TTestForm
  BorderStyle = bsSizeable
  ClientWidth = 301
  ClientHeight = 203
  Constraints.MinWidth = 201
  Font.Height = -11
  object left: TButton
    Left = 7
    Top = 5
    Width = 93
    Height = 23
  end
  object right: TButton
    Left = 100
    Top = 5
    Width = 91
    Height = 23
  end
  object box: TGroupBox
    Left = 7
    Top = 33
    Width = 287
    Height = 101
    Anchors = [akLeft, akTop, akRight]
    object inside: TLabel
      Left = 9
      Top = 17
      Width = 269
      Height = 13
      AutoSize = False
      Font.Height = -19
      ParentFont = False
    end
  end
  object corner: TButton
    Left = 219
    Top = 171
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
  end
end)";
    for (double scale : {1.0, 1.25, 1.5, 2.0}) {
        Screen->SetScale(scale);
        // The expected value rounds halves away from zero, for negative font heights too: at 1.5,
        // 7 gives 10.5 and so 11, and -11 gives -16.5 and so -17.
        auto at = [scale](int32_t v) { return int32_t(std::lround(v * scale)); };
        // A new form per scale, made after SetScale, because the scale is applied as the
        // definition is taken.
        TTestForm* form = MakeForm(definition);
        form->Show();
        App->ProcessMessages();
        auto control = [&](const char* name) { return dynamic_cast<TControl*>(form->FindComponent(name)); };
        EXPECT_EQ(form->ClientWidth(), at(301)) << scale;
        EXPECT_EQ(form->ClientHeight(), at(203)) << scale;
        EXPECT_EQ(form->Constraints()->MinWidth(), at(201)) << scale;
        EXPECT_EQ(win::GetSystemMetrics(win::SM_CYCAPTION), at(19)) << scale;
        // Edges are scaled, not widths. At 1.5 the left edge is at(7) = 11 and the right edge at(7
        // + 93) = 150, a width of 139. Scaling the width by itself would give 140 and a right edge
        // of 151, one pixel over the neighbour that starts at at(100) = 150.
        EXPECT_EQ(control("left")->BoundsRect(), (gfx::Rect{at(7), at(5), at(100), at(28)})) << scale;
        EXPECT_EQ(control("right")->Left(), control("left")->BoundsRect().Right) << scale << ": the buttons touch";
        // Both right edges are 294 in the definition, reached from different starts: 7 + 287 and
        // 219 + 75. Rounding position and width separately could part them by a pixel.
        EXPECT_EQ(control("box")->BoundsRect().Right, control("corner")->BoundsRect().Right) << scale << ": lined up";
        // Bounds of a nested control count from its parent, so its edges 9 + 269 = 278 and 17 + 13
        // = 30 are scaled without the group box's own offset.
        EXPECT_EQ(control("inside")->BoundsRect(), (gfx::Rect{at(9), at(17), at(278), at(30)})) << scale;
        EXPECT_EQ(form->Font()->Height(), at(-11)) << scale;
        EXPECT_EQ(control("left")->Font()->Height(), at(-11)) << scale << ": the form's font";
        EXPECT_EQ(control("inside")->Font()->Height(), at(-19)) << scale << ": its own, at scale";
        // The anchors hold from the scaled places.
        form->SetClientWidth(form->ClientWidth() + at(40));
        form->SetClientHeight(form->ClientHeight() + at(20));
        App->ProcessMessages();
        // The growth is added to the already rounded edges as a whole number of pixels. At 1.25
        // the right edge is at(294) = 368 and moves by at(40) = 50 to 418.
        EXPECT_EQ(control("corner")->BoundsRect(), (gfx::Rect{at(219) + at(40), at(171) + at(20), at(294) + at(40), at(196) + at(20)}))
            << scale;
        EXPECT_EQ(control("box")->Width(), at(294) - at(7) + at(40)) << scale;
        delete form;

        // Points map to pixels through the effective dpi.
        TFont font;
        // Nine points are 9 * 96 / 72 = 12 pixels at scale 1 and 15 at 1.25. The height is
        // negative, as for a font measured by its character height, and reading the size back must
        // give 9 again despite the rounding.
        font.SetSize(9);
        EXPECT_EQ(font.Height(), -int32_t(std::lround(12 * scale))) << scale;
        EXPECT_EQ(font.Size(), 9) << scale;
    }
    // A form that says it is not scaled keeps its numbers.
    Screen->SetScale(2);
    TTestForm* plain = MakeForm("object f: TTestForm\n  Scaled = False\n  ClientWidth = 301\n  Font.Height = -11\nend");
    EXPECT_EQ(plain->ClientWidth(), 301);
    EXPECT_EQ(plain->Font()->Height(), -11);
    delete plain;
    Screen->SetScale(1);
}

TEST_F(FormTest, TabMovesTheFocusInTabOrder)
{
    TTestForm* form = MakeForm(R"(object f: TTestForm
  object b1: TButton
    TabOrder = 2
  end
  object b2: TButton
    Top = 30
    TabOrder = 0
  end
  object box: TGroupBox
    Top = 60
    TabOrder = 1
    object inner: TCheckBox
      Top = 20
    end
  end
  object off: TButton
    Top = 200
    TabStop = False
  end
end)");
    form->Show();
    // Finds the focused control by comparing window handles. The search is flat, yet it also finds
    // the check box inside the group box, because components read from a definition belong to the
    // form whatever their parent is. "?" means that no component of the main form has the focus.
    auto name = [] {
        HWND f = win::GetFocus();
        for (TComponent* c : Application->MainForm()->Components())
            if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HandleValue() == f)
                return w->Name();
        return std::string("?");
    };
    EXPECT_EQ(name(), "b2") << "the first control in tab order takes the focus";
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Key(win::VK_TAB);
        seen.push_back(name());
    }
    // Starting from b2 (order 0), Tab enters the group box (order 1) and lands on its check box,
    // goes on to b1 (order 2), then wraps to b2. The button with TabStop = False is passed over.
    // The fourth Tab leaves the focus on the check box, from where Shift+Tab steps back to b2.
    EXPECT_EQ(seen, (std::vector<std::string>{"inner", "b1", "b2", "inner"}));
    Key(win::VK_TAB, display::kModShift);
    EXPECT_EQ(name(), "b2");
}

TEST_F(FormTest, ErrorsInHandlersAreShownAndTheProgramGoesOn)
{
    auto* form = new TTestForm(App.get());
    int clicks = 0;
    // Entered under the name the definition uses, before the definition is read, so that OnClick =
    // Boom finds it. The exception leaves the handler and must be caught by the code that
    // dispatches the click, not by the test.
    form->Methods["Boom"] = TNotifyEvent([&](TComponent*) {
        ++clicks;
        throw Exception("Cannot open URL http://example.invalid/");
    });
    ReadComponent(*form, R"(object f: TTestForm
  object b: TButton
    OnClick = Boom
  end
end)");
    App->AddForm(form);
    form->Show();
    auto* b = dynamic_cast<TButton*>(form->FindComponent("b"));
    Click(b);
    Click(b);
    EXPECT_EQ(clicks, 2) << "the loop went on after the first error";
    // An ASSERT, because the lines after it index the list of recorded boxes. There are two
    // entries as both clicks throw, one box per error.
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Caption, "VESK Vorlin");
    EXPECT_EQ(Boxes[0].Text, "Cannot open URL http://example.invalid/");
    EXPECT_EQ(Boxes[0].Icon, MessageIcon::Error);
    EXPECT_EQ(Boxes[0].Buttons, (std::vector<int>{IDOK}));
}

TEST_F(FormTest, ButtonsClickByMouseSpaceAndEnter)
{
    TTestForm* form = MakeForm(R"(object f: TTestForm
  object plain: TButton
    OnClick = PlainClick
  end
  object def: TButton
    Top = 40
    Default = True
    OnClick = DefClick
  end
  object cancel: TButton
    Top = 80
    Cancel = True
    OnClick = CancelClick
  end
  object check: TCheckBox
    Top = 120
    Caption = '&Exact'
    AllowGrayed = True
  end
end)",
                               {"PlainClick", "DefClick", "CancelClick"});
    form->Show();
    auto* plain = dynamic_cast<TButton*>(form->FindComponent("plain"));
    auto* check = dynamic_cast<TCheckBox*>(form->FindComponent("check"));
    // The first three entries in Calls are all PlainClick: the mouse, then Space, then Enter on
    // the focused button, which wins over the default one. With the check box focused, Enter goes
    // to the Default button and Escape to the Cancel button.
    Click(plain);
    plain->SetFocus();
    Key(win::VK_SPACE);
    Key(win::VK_RETURN); // the focused button
    check->SetFocus();
    Key(win::VK_RETURN); // no button focused: the default one
    Key(win::VK_ESCAPE);
    EXPECT_EQ(form->Calls,
              (std::vector<std::string>{"PlainClick", "PlainClick", "PlainClick", "DefClick", "CancelClick"}));
    // The check box cycles through its states, grey included when allowed.
    Key(win::VK_SPACE);
    EXPECT_EQ(check->State(), TCheckBoxState::cbChecked);
    Click(check);
    EXPECT_EQ(check->State(), TCheckBoxState::cbGrayed);
    display::Event alt;
    // Sent as text with the Alt modifier, not as a key press. The lower-case "e" matches the "E"
    // marked in '&Exact', and acts as one more click: grey is the last state, so the box returns
    // to unchecked.
    alt.Kind = display::EventKind::Text;
    alt.Text = "e";
    alt.Modifiers = display::kModAlt;
    Screen->Inject(alt);
    App->ProcessMessages();
    EXPECT_EQ(check->State(), TCheckBoxState::cbUnchecked) << "Alt and the underlined letter";
}

TEST_F(FormTest, ShowModalReturnsTheResultOfTheButtonPressed)
{
    TTestForm* main = MakeForm("object main: TTestForm\nend");
    main->Show();
    auto* dialog = new TTestForm(App.get());
    ReadComponent(*dialog, R"(object dlg: TTestForm
  BorderStyle = bsDialog
  object ok: TButton
    Caption = 'OK'
    ModalResult = 1
  end
end)");
    auto* ok = dynamic_cast<TButton*>(dialog->FindComponent("ok"));
    int step = 0;
    // Set before ShowModal, which does not return until the dialog closes. The first call injects
    // the click from within the modal loop; the step counter makes later calls return false
    // without injecting it again.
    Screen->SetIdleHandler([&] {
        if (step++ > 0)
            return false;
        EXPECT_FALSE(win::IsWindowEnabled(main->HandleValue())) << "the rest of the program waits";
        // Injected events carry screen positions, so a point inside the button is converted first.
        // Press and release share that point, which makes them a click on the button.
        gfx::Point p = ok->ClientToScreen({5, 5});
        display::Event e;
        e.Position = p;
        e.Kind = display::EventKind::MouseDown;
        Screen->Inject(e);
        e.Kind = display::EventKind::MouseUp;
        Screen->Inject(e);
        return true;
    });
    // Pressing the button passes its ModalResult of 1 on as the form's result and ends the loop.
    // Afterwards the dialog must be hidden and the main window, disabled during the wait, enabled
    // again.
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(dialog->Showing());
    EXPECT_TRUE(win::IsWindowEnabled(main->HandleValue()));
}

// Each Position is honoured when the window shows: the screen's centre, the
// work area's, the main window's or the owner's (kept on the screen), and
// a designed place left alone.
TEST_F(FormTest, PositionPlacesTheWindowWhenItShows)
{
    TTestForm* main = MakeForm("object main: TTestForm\n  Left = 40\n  Top = 30\n  Width = 600\n  Height = 500\nend");
    main->Show();
    const gfx::Rect screen = Screen->ScreenBounds();
    // Read after Show, so the cases compare with where the main window really stands and not with
    // the numbers in its definition.
    const gfx::Rect mainBox = main->BoundsRect();
    const auto centre = [](const gfx::Rect& r) { return gfx::Point{r.Left + r.Width() / 2, r.Top + r.Height() / 2}; };
    struct Case {
        const char* position;
        bool ownedByMain;
        gfx::Point centre;
    } const cases[] = {
        {"poScreenCenter", false, centre(screen)},
        {"poDesktopCenter", false, centre(screen)}, // the headless work area is the screen
        {"poMainFormCenter", false, centre(mainBox)},
        {"poOwnerFormCenter", true, centre(mainBox)},
        {"poOwnerFormCenter", false, centre(mainBox)}, // an owner that is no form: the main window
        {"poDesigned", false, {70 + 100, 50 + 75}},
    };
    for (const Case& c : cases) {
        auto* form = new TTestForm(c.ownedByMain ? static_cast<TComponent*>(main) : App.get());
        ReadComponent(*form, std::string("object f: TTestForm\n  Left = 70\n  Top = 50\n  Width = 200\n  Height = 150\n"
                                         "  Position = ")
                                 + c.position + "\nend");
        form->Show();
        const gfx::Point got = centre(form->BoundsRect());
        // Centres are compared with a tolerance of one pixel, because halving an odd width or
        // height in whole numbers loses half a pixel, on the window and on the target alike.
        EXPECT_LE(std::abs(got.X - c.centre.X), 1) << c.position << " " << c.ownedByMain;
        EXPECT_LE(std::abs(got.Y - c.centre.Y), 1) << c.position << " " << c.ownedByMain;
        delete form;
    }
    // Centred on a window near the corner, it stays on the screen.
    main->SetBounds(-150, -100, 300, 200);
    auto* near = new TTestForm(App.get());
    ReadComponent(*near, "object n: TTestForm\n  Width = 400\n  Height = 300\n  Position = poMainFormCenter\nend");
    near->Show();
    EXPECT_EQ(near->Left(), screen.Left);
    EXPECT_EQ(near->Top(), screen.Top);
    delete near;
}

TEST_F(FormTest, TheMessageBoxIsARealModalWindow)
{
    // An empty hook lets MessageBox open its window and run its own loop, instead of having the
    // call answered by a hook.
    SetMessageBoxHook({});
    TTestForm* main = MakeForm("object main: TTestForm\nend");
    main->Show();
    int step = 0;
    std::string caption;
    Screen->SetIdleHandler([&] {
        if (step++ > 0)
            return false;
        // The caption is taken here because the box exists just while MessageBox runs; by the time
        // it returns there is no window left to ask.
        caption = win::GetWindowText(win::GetActiveWindow());
        display::Event e;
        e.Kind = display::EventKind::KeyDown;
        e.Key = win::VK_RIGHT; // no effect: arrows do not move between buttons here
        Screen->Inject(e);
        e.Key = win::VK_TAB;
        Screen->Inject(e);
        e.Key = win::VK_RETURN; // the focused button after Tab: No
        Screen->Inject(e);
        return true;
    });
    // Focus starts on Yes. Had Right moved it as well, Right and Tab together would have gone past
    // No, and Enter would not have given IDNO.
    EXPECT_EQ(MessageBox("Replace the base?", "VESK Vorlin", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(caption, "VESK Vorlin");
}

// The message icons are drawn from shapes at any size: at 64 each covers
// twice the extent it covers at 32, not an enlarged picture of it.
TEST(MessageIconTest, IconsAreDrawnAtTheirSize)
{
    for (MessageIcon icon : {MessageIcon::Error, MessageIcon::Question, MessageIcon::Warning, MessageIcon::Information}) {
        gfx::Rect extent[2];
        for (int i = 0; i < 2; ++i) {
            const int32_t size = 32 << i;
            gfx::Bitmap b(size, size);
            b.Fill(gfx::MakeColor(255, 255, 255));
            gfx::DeviceContext dc(&b);
            DrawMessageIcon(dc, icon, {0, 0}, size);
            // Starts inside out, so that the first drawn pixel sets the four edges. Right and
            // bottom are exclusive, hence x + 1 and y + 1. If nothing were drawn the width would
            // come out negative and the check for more than 24 would fail.
            gfx::Rect e{size, size, 0, 0};
            for (int32_t y = 0; y < size; ++y)
                for (int32_t x = 0; x < size; ++x)
                    if (b.GetPixel(x, y) != gfx::MakeColor(255, 255, 255))
                        e = {std::min(e.Left, x), std::min(e.Top, y), std::max(e.Right, x + 1), std::max(e.Bottom, y + 1)};
            extent[i] = e;
        }
        // Two pixels of slack allow for the edges of the shapes being rounded separately at the
        // two sizes.
        EXPECT_NEAR(extent[1].Width(), 2 * extent[0].Width(), 2) << int(icon);
        EXPECT_NEAR(extent[1].Height(), 2 * extent[0].Height(), 2) << int(icon);
        EXPECT_GT(extent[0].Width(), 24) << int(icon);
    }
}

TEST_F(FormTest, TheMessageBoxIsAsWideAsItsCaption)
{
    SetMessageBoxHook({});
    const std::string longest(400, 'W');
    for (const std::string& caption : {std::string("VESK Vorlin"), std::string("A caption far longer than its text"), longest}) {
        // Declared inside the loop, so it is empty for each caption. The idle handler uses that as
        // its first-call test: once the box has been measured it does nothing more.
        win::Rect box;
        int32_t style = 0, exStyle = 0;
        Screen->SetIdleHandler([&] {
            if (!box.IsEmpty())
                return false;
            const win::HWND h = win::GetActiveWindow();
            box = win::GetWindowRect(h);
            // The styles are saved along with the bounds, as the width a caption needs depends on
            // the window's frame and buttons, and the window is gone when the fit is worked out.
            style = win::GetWindowLong(h, win::GWL_STYLE);
            exStyle = win::GetWindowLong(h, win::GWL_EXSTYLE);
            display::Event e;
            e.Kind = display::EventKind::KeyDown;
            e.Key = win::VK_RETURN;
            Screen->Inject(e);
            return true;
        });
        MessageBox("ok", caption, MB_OK);
        const int32_t fit = win::CaptionFitWidth(caption, uint32_t(style), uint32_t(exStyle));
        EXPECT_GT(fit, 100) << caption;
        // The two bounds work together. A caption that fits the screen needs at least its fit
        // width; one whose fit is wider than the screen leaves a single accepted value, the screen
        // width itself.
        EXPECT_GE(box.Width(), std::min(fit, Screen->ScreenBounds().Width())) << caption;
        EXPECT_LE(box.Width(), Screen->ScreenBounds().Width()) << caption;
    }
}

TEST_F(FormTest, ClosingTheMainFormEndsTheLoop)
{
    TTestForm* main = MakeForm("object main: TTestForm\n  OnShow = Shown\nend", {"Shown"});
    // Posted from the idle handler, the close command arrives through the running loop as it would
    // from the window's system menu. The form is not shown by the test: the single "Shown" in
    // Calls comes from Run.
    Screen->SetIdleHandler([&, step = 0]() mutable {
        if (step++ > 0)
            return false;
        win::PostMessage(main->HandleValue(), win::WM_SYSCOMMAND, win::SC_CLOSE);
        return true;
    });
    App->Run();
    EXPECT_TRUE(App->Terminated());
    EXPECT_EQ(main->Calls, (std::vector<std::string>{"Shown"}));
    EXPECT_EQ(App->ParamStr(0), "vorlin");
    EXPECT_EQ(App->ParamStr(1), "");
}

TEST_F(FormTest, AutoScrollShowsBarsAndMovesTheControls)
{
    TTestForm* form = MakeForm(R"(object f: TTestForm
  BorderStyle = bsSingle
  AutoScroll = True
  ClientWidth = 200
  ClientHeight = 150
  object far: TButton
    Left = 20
    Top = 300
  end
end)");
    form->Show();
    HWND h = form->HandleValue();
    auto* far = dynamic_cast<TControl*>(form->FindComponent("far"));
    EXPECT_TRUE(win::GetWindowLong(h, win::GWL_STYLE) & win::WS_VSCROLL) << "the button lies below the client area";
    EXPECT_FALSE(win::GetWindowLong(h, win::GWL_STYLE) & win::WS_HSCROLL);
    // A page is the height of the client area, 150. Scrolling shifts the controls themselves, so
    // the button's Top falls from 300 to 300 - 150 = 150, and SB_TOP later brings it back to 300.
    win::SendMessage(h, win::WM_VSCROLL, win::SB_PAGEDOWN);
    EXPECT_EQ(form->ScrollPosition().Y, 150);
    EXPECT_EQ(far->Top(), 150);
    win::SendMessage(h, win::WM_VSCROLL, win::SB_BOTTOM);
    EXPECT_EQ(far->Top() + far->Height(), form->ClientHeight()) << "scrolled to the end the button is at the bottom";
    win::SendMessage(h, win::WM_VSCROLL, win::SB_TOP);
    EXPECT_EQ(far->Top(), 300);
    form->SetAutoScroll(false);
    EXPECT_FALSE(win::GetWindowLong(h, win::GWL_STYLE) & win::WS_VSCROLL);
}
