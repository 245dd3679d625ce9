/*
 * Exercises the single-line edit by keyboard, mouse, clipboard, context menu and window messages.
 * The fixture shows a form with the edit focused and clears the recorded calls, so change counts
 * start from zero in each test. Within a test the steps build on one another: a key acts on the
 * text, caret, selection and undo state left by the step before, so reordering them changes the
 * expected values. The context menu is read and answered from an idle handler that runs while the
 * opening key is still being handled.
 */
#include "UiFixture.h"

#include "platform/ui/Edit.h"
#include "platform/ui/Menus.h"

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
        // Anything recorded while the form was loaded and shown is dropped, so that Changes()
        // counts what the test does.
        form->Calls.clear();
    }

    // NameChange is the one handler given to MakeForm, so the number of recorded calls is the
    // number of OnChange events.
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
    // Left puts the caret between "o" and "p", so Delete has a character to remove. Moving the
    // caret is no change, and the count rises by one for the pair of keys.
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
    // Six letters, a space and three letters make 10, while the same text takes 19 bytes in UTF-8.
    EXPECT_EQ(edit->CaretPosition(), 10) << "positions count characters, not bytes";
    Key(win::VK_HOME);
    Key(win::VK_RIGHT, display::kModShift);
    Key(win::VK_RIGHT, display::kModShift);
    EXPECT_EQ(edit->SelText(), "Пр");
    // End drops the selection and puts the caret at 10; Ctrl+Shift+Left then extends back to 7,
    // the start of the last word.
    Key(win::VK_END);
    Key(win::VK_LEFT, display::kModControl | display::kModShift);
    EXPECT_EQ(edit->SelText(), "мир");
    // The first typed letter replaces the selected word, and the rest follow it.
    Type("друг");
    EXPECT_EQ(edit->Text(), "Привет друг");
    Key(win::VK_BACK);
    EXPECT_EQ(edit->Text(), "Привет дру") << "backspace removes one character, not one byte";
    Key(win::VK_HOME);
    Key(win::VK_RIGHT, display::kModControl);
    // From 0, six letters and one space give 7, the start of the next word.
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
    // Only the second paste is taken back. The next undo reverses this one instead of going a step
    // further to the empty text.
    Key('Z', display::kModControl);
    EXPECT_EQ(edit->Text(), "Openbox 7000") << "undo takes back the last change";
    Key('Z', display::kModControl);
    EXPECT_EQ(edit->Text(), "Openbox 7000Openbox 7000") << "and a second undo brings it back";

    win::SetClipboardText("line one\r\nline two");
    edit->SetText("");
    // The paste stops at the line break; the second line is dropped rather than joined on.
    Key('V', display::kModControl);
    EXPECT_EQ(edit->Text(), "line one") << "one line is pasted";

    edit->SetText("");
    edit->SetMaxLength(4);
    // Characters beyond the limit are ignored one by one: "e" and "f" find four characters already
    // there.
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
    // The clipboard still holds "abcd", the very text in the box. A different value is put there
    // first, since otherwise a copied password would look the same as no copy.
    win::SetClipboardText("kept");
    Key('A', display::kModControl);
    Key('C', display::kModControl);
    EXPECT_EQ(win::GetClipboardText(), "kept") << "a password is never copied";
}

// Shift+F10 (or the Menu key, or a right click) opens the edit's own menu:
// what can be done now is enabled, and its items do what their keys do.
TEST_F(EditTest, TheContextMenuOffersWhatCanBeDoneNow)
{
    // Opens the menu by key, reads which items are enabled and answers by
    // typing a mnemonic (or Escape with none).
    auto open = [&](uint32_t vk, uint32_t modifiers, const std::string& mnemonic) {
        std::string enabled;
        // The answer is injected on the first idle call alone, so the menu must already be open by
        // then. With no menu level open nothing is injected.
        Screen->SetIdleHandler([&, step = 0]() mutable {
            const std::vector<OpenMenuLevel> levels = OpenMenus();
            if (step++ > 0 || levels.empty())
                return false;
            // Separator lines add nothing, so the string has one digit for each real item, in menu
            // order.
            for (TMenuItem* item : levels[0].Items)
                enabled += item->IsLine() ? "" : item->Enabled() ? "1" : "0";
            display::Event e;
            // Both Key and Text are filled in, and the kind decides whether this is an Escape key
            // press or a typed mnemonic.
            e.Kind = mnemonic.empty() ? display::EventKind::KeyDown : display::EventKind::Text;
            e.Key = win::VK_ESCAPE;
            e.Text = mnemonic;
            Screen->Inject(e);
            return true;
        });
        Key(vk, modifiers);
        // The handler refers to locals of this call, so it must be removed before they go out of
        // scope.
        Screen->SetIdleHandler(nullptr);
        return enabled;
    };
    struct Case {
        const char* Name;
        std::string Text;
        // Selection bounds in characters; equal values place a caret with nothing selected.
        int32_t From, To;
        bool ReadOnly, Password;
        // One digit per item, 1 for enabled. In "001001", the read-only row, copy and select all
        // remain. The first digit is 0 in every row, as setting the text leaves nothing to undo.
        const char* Enabled; // undo, cut, copy, paste, delete, select all
    } cases[] = {
        {"empty", "", 0, 0, false, false, "000100"},
        {"a selection", "Openbox", 0, 4, false, false, "011111"},
        {"no selection", "Openbox", 2, 2, false, false, "000101"},
        {"read-only", "Openbox", 0, 4, true, false, "001001"},
        {"a password", "secret", 0, 6, false, true, "000111"},
    };
    for (const Case& c : cases) {
        // The rows share one edit, so what the previous row set is reset first. The selection
        // comes last because its positions refer to the new text.
        edit->SetReadOnly(false);
        edit->SetPasswordChar(c.Password ? "*" : "");
        edit->SetText(c.Text);
        edit->SetReadOnly(c.ReadOnly);
        edit->Select(c.From, c.To);
        EXPECT_EQ(open(win::VK_F10, display::kModShift, ""), c.Enabled) << c.Name;
        // Escape closed the first menu without changing the edit, so opening it by the other key
        // must give the same string.
        EXPECT_EQ(open(win::VK_APPS, 0, ""), c.Enabled) << c.Name << ", by the Menu key";
    }
    edit->SetReadOnly(false);
    edit->SetPasswordChar("");
    edit->SetText("Openbox 7000");
    // With nothing selected beforehand, the length of 12 can only come from the menu's Select All.
    // The cut and the undo below then work on that selection.
    edit->Select(0, 0);
    open(win::VK_APPS, 0, "a"); // Select &All
    EXPECT_EQ(edit->SelLength(), 12);
    open(win::VK_APPS, 0, "t"); // Cu&t
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(win::GetClipboardText(), "Openbox 7000");
    open(win::VK_APPS, 0, "u"); // &Undo
    EXPECT_EQ(edit->Text(), "Openbox 7000");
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
    // Two press and release pairs at one screen point, with no other movement between them, make
    // the double click. x = 5 lies within the first word.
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
    // Eighty wide letters cannot fit in a box 150 wide, so the text has to scroll to show the
    // caret after the last one.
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
    // The 1 asks for the replacement to be undoable. It replaces the selected "b", so the caret
    // ends at 1 + 3 = 4, which EM_GETSEL reports below as both start and end.
    win::SendMessage(edit->HandleValue(), EM_REPLACESEL, 1, win::ToLParam("XYZ"));
    EXPECT_EQ(edit->Text(), "aXYZc");
    uint32_t start = 0, end = 0;
    // The message answers through the two pointers, one in each parameter, so both variables must
    // be 32 bits wide.
    win::SendMessage(edit->HandleValue(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), win::ToLParam(&end));
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 4u);
    EXPECT_EQ(win::GetWindowText(edit->HandleValue()), "aXYZc");
    EXPECT_TRUE(edit->InheritsFrom("TCustomEdit"));
    // Tab still moves on.
    Key(win::VK_TAB);
    // The button on the form gives Tab somewhere to go; an edit that kept the key would stay
    // focused.
    EXPECT_FALSE(edit->Focused());
}
