#include "UiFixture.h"

#include "platform/ui/Edit.h"

using namespace vorlin;
using namespace vorlin::ui;
using namespace vorlin::ui::testing;

namespace {

class EditTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        RegisterEditControls();
        form = MakeForm(R"(object f: TTestForm
  object edtName: TEdit
    Left = 8
    Top = 8
    Width = 150
    OnChange = NameChange
  end
  object other: TButton
    Top = 40
  end
end)",
                        {"NameChange"});
        form->Show();
        edit = dynamic_cast<TEdit*>(form->FindComponent("edtName"));
        edit->SetFocus();
        App->ProcessMessages();
        form->Calls.clear();
    }

    size_t Changes() const { return form->Calls.size(); }

    TTestForm* form = nullptr;
    TEdit* edit = nullptr;
};

} // namespace

TEST_F(EditTest, EveryTypedCharacterIsOneChange)
{
    Type("ope");
    EXPECT_EQ(edit->Text(), "ope");
    EXPECT_EQ(Changes(), 3u);
    Key(win::VK_BACK);
    EXPECT_EQ(edit->Text(), "op");
    EXPECT_EQ(Changes(), 4u);
    Key(win::VK_LEFT);
    Key(win::VK_DELETE);
    EXPECT_EQ(edit->Text(), "o");
    EXPECT_EQ(Changes(), 5u);
    Key(win::VK_DELETE); // nothing after the caret: no change
    EXPECT_EQ(Changes(), 5u);
    edit->SetText("Galaxy");
    EXPECT_EQ(Changes(), 6u) << "setting the text is a change too";
}

TEST_F(EditTest, CaretAndSelectionOverCyrillicText)
{
    Type("Привет мир");
    EXPECT_EQ(edit->CaretPosition(), 10) << "positions count characters, not bytes";
    Key(win::VK_HOME);
    Key(win::VK_RIGHT, display::kModShift);
    Key(win::VK_RIGHT, display::kModShift);
    EXPECT_EQ(edit->SelText(), "Пр");
    Key(win::VK_END);
    Key(win::VK_LEFT, display::kModControl | display::kModShift);
    EXPECT_EQ(edit->SelText(), "мир");
    Type("друг");
    EXPECT_EQ(edit->Text(), "Привет друг");
    Key(win::VK_BACK);
    EXPECT_EQ(edit->Text(), "Привет дру") << "backspace removes one character, not one byte";
    Key(win::VK_HOME);
    Key(win::VK_RIGHT, display::kModControl);
    EXPECT_EQ(edit->CaretPosition(), 7) << "ctrl+right jumps over the word and the space";
}

TEST_F(EditTest, ClipboardUndoAndLimits)
{
    Type("Openbox 7000");
    Key('A', display::kModControl);
    Key('X', display::kModControl);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(win::GetClipboardText(), "Openbox 7000");
    Key('V', display::kModControl);
    Key('V', display::kModControl);
    EXPECT_EQ(edit->Text(), "Openbox 7000Openbox 7000");
    Key('Z', display::kModControl);
    EXPECT_EQ(edit->Text(), "Openbox 7000") << "undo takes back the last change";
    Key('Z', display::kModControl);
    EXPECT_EQ(edit->Text(), "Openbox 7000Openbox 7000") << "and a second undo brings it back";

    win::SetClipboardText("line one\r\nline two");
    edit->SetText("");
    Key('V', display::kModControl);
    EXPECT_EQ(edit->Text(), "line one") << "one line is pasted";

    edit->SetText("");
    edit->SetMaxLength(4);
    Type("abcdef");
    EXPECT_EQ(edit->Text(), "abcd");
    edit->SetReadOnly(true);
    Type("x");
    Key(win::VK_BACK);
    EXPECT_EQ(edit->Text(), "abcd");
    Key('A', display::kModControl);
    Key('C', display::kModControl);
    EXPECT_EQ(win::GetClipboardText(), "abcd") << "a read-only box still copies";

    edit->SetReadOnly(false);
    edit->SetPasswordChar("*");
    EXPECT_EQ(edit->DisplayText(), U"****");
    win::SetClipboardText("kept");
    Key('A', display::kModControl);
    Key('C', display::kModControl);
    EXPECT_EQ(win::GetClipboardText(), "kept") << "a password is never copied";
}

TEST_F(EditTest, MouseSelectsAndLongTextScrolls)
{
    Type("one two three");
    gfx::Rect r = edit->ClientRect();
    Click(edit, {r.Width() - 5, 5}); // past the end: caret at the end
    EXPECT_EQ(edit->CaretPosition(), 13);
    EXPECT_EQ(edit->SelLength(), 0);
    // A double click selects the word under the mouse.
    gfx::Point p = edit->ClientToScreen({5, 5});
    display::Event e;
    e.Position = p;
    e.Kind = display::EventKind::MouseDown;
    Screen->Inject(e);
    e.Kind = display::EventKind::MouseUp;
    Screen->Inject(e);
    e.Kind = display::EventKind::MouseDown;
    Screen->Inject(e);
    e.Kind = display::EventKind::MouseUp;
    Screen->Inject(e);
    App->ProcessMessages();
    EXPECT_EQ(edit->SelText(), "one");

    edit->SetText("");
    Type(std::string(80, 'w'));
    EXPECT_GT(edit->ScrollOffset(), 0) << "the text scrolls to keep the caret in view";
    Key(win::VK_HOME);
    EXPECT_EQ(edit->ScrollOffset(), 0);
}

TEST_F(EditTest, MessagesTheSkinEngineUses)
{
    Type("abc");
    win::SendMessage(edit->HandleValue(), EM_SETSEL, 1, 2);
    EXPECT_EQ(edit->SelText(), "b");
    win::SendMessage(edit->HandleValue(), EM_REPLACESEL, 1, win::ToLParam("XYZ"));
    EXPECT_EQ(edit->Text(), "aXYZc");
    uint32_t start = 0, end = 0;
    win::SendMessage(edit->HandleValue(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), win::ToLParam(&end));
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 4u);
    EXPECT_EQ(win::GetWindowText(edit->HandleValue()), "aXYZc");
    EXPECT_TRUE(edit->InheritsFrom("TCustomEdit"));
    // Tab still moves on.
    Key(win::VK_TAB);
    EXPECT_FALSE(edit->Focused());
}
