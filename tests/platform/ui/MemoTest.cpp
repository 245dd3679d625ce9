/*
 * Drives a memo through typed text and keys and checks its text, caret and scrolling. SetUp builds
 * a form with a default button beside the memo and gives the memo the focus, so that the fixture's
 * Type and Key reach it. Each test then starts from the two stored lines or replaces them.
 */
#include "UiFixture.h"

#include "platform/ui/Memo.h"

using namespace vorlin;
using namespace vorlin::ui;
using namespace vorlin::ui::testing;

namespace {

class MemoTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        RegisterEditControls();
        form = MakeForm(R"(object f: TTestForm
  object memAdminCode: TMemo
    Left = 8
    Top = 8
    Width = 160
    Height = 80
    ScrollBars = ssVertical
    Lines.Strings = ('first' 'second')
  end
  object ok: TButton
    Top = 120
    Default = True
    OnClick = OkClick
  end
end)",
                        {"OkClick"});
        form->Show();
        memo = dynamic_cast<TMemo*>(form->FindComponent("memAdminCode"));
        memo->SetFocus();
        App->ProcessMessages();
    }

    TTestForm* form = nullptr;
    TMemo* memo = nullptr;
};

} // namespace

TEST_F(MemoTest, LinesAndTextUseCrLf)
{
    EXPECT_EQ(memo->Text(), "first\r\nsecond");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    // One break of each kind: a lone LF, a lone CR and a CR LF pair. The pair has to count once,
    // or a fifth, empty line would appear.
    memo->SetText("a\nb\rc\r\nd");
    EXPECT_EQ(memo->Text(), "a\r\nb\r\nc\r\nd") << "every kind of line break becomes CR LF";
    EXPECT_EQ(memo->Lines()->Items(), (std::vector<std::string>{"a", "b", "c", "d"}));
    memo->Lines()->Add("e");
    EXPECT_EQ(memo->Text(), "a\r\nb\r\nc\r\nd\r\ne");
}

TEST_F(MemoTest, EnterBreaksTheLineInsteadOfPressingTheDefaultButton)
{
    memo->SetText("");
    Type("1234 MENU");
    // The ok button is the form's default, so a Return that got past the memo would leave OkClick
    // in Calls.
    Key(win::VK_RETURN);
    Type("0000");
    EXPECT_EQ(memo->Text(), "1234 MENU\r\n0000");
    EXPECT_TRUE(form->Calls.empty());
    // The caret stands at column 4, after "0000"; up takes it to position 4 and End to 9, the
    // length of "1234 MENU".
    Key(win::VK_UP);
    // Digits are equally wide in every font, so the column is the same.
    EXPECT_EQ(memo->CaretPosition(), 4) << "up keeps the column";
    Key(win::VK_END);
    EXPECT_EQ(memo->CaretPosition(), 9);
    Key(win::VK_TAB);
    EXPECT_FALSE(memo->Focused()) << "tab still moves on";
}

TEST_F(MemoTest, WordWrapAndTheScrollBarFollowTheCaret)
{
    memo->SetText("");
    Type("one two three four five six seven eight nine ten eleven twelve thirteen");
    EXPECT_GT(memo->VisualLineCount(), 2) << "long text wraps";
    // Six breaks below the wrapped text outgrow the 80-pixel memo, and give seven lines once
    // wrapping is off.
    for (int i = 0; i < 6; ++i)
        Key(win::VK_RETURN);
    Type("last");
    EXPECT_GT(memo->TopLine(), 0) << "the view follows the caret down";
    win::SCROLLINFO si;
    si.fMask = win::SIF_ALL;
    win::GetScrollInfo(memo->HandleValue(), win::SB_VERT, si);
    EXPECT_EQ(si.nPos, memo->TopLine());
    EXPECT_EQ(si.nMax, memo->VisualLineCount() - 1);
    Key(win::VK_HOME, display::kModControl);
    EXPECT_EQ(memo->TopLine(), 0);
    EXPECT_EQ(memo->LineOf(memo->CaretPosition()), 0);
    memo->SetWordWrap(false);
    EXPECT_EQ(memo->VisualLineCount(), 7) << "one line per line break plus one";
}
