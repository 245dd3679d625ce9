// The skinned message box: its layout, default and cancel buttons, caption,
// and that the program's boxes take it while a skin is in force.
#include "skin/windows/sMessageForm.h"

#include "platform/ui/StdCtrls.h"
#include "tests/skin/windows/SkinnedFormFixture.h"

namespace vorlin::skin {
namespace {

using MessageFormTest = testing::SkinnedFormTest;

// Looks a button up by component name, such as NoToAll, not by caption. The result is null both
// for a missing component and for one that is not a button.
ui::TButton* ButtonNamed(ui::TForm* form, const std::string& name)
{
    return dynamic_cast<ui::TButton*>(form->FindComponent(name));
}

TEST_F(MessageFormTest, ButtonsStandInOrderWithTheirDefaultAndCancel)
{
    // The names are the expected order from left to right. An empty cancelButton matches no name,
    // so for Abort, Retry and Ignore the loop requires that none of the three has Cancel set.
    struct Case {
        uint32_t buttons;
        std::vector<std::string> names;
        const char* defaultButton;
        const char* cancelButton;
    } cases[] = {
        {mbYes | mbNo, {"Yes", "No"}, "Yes", "No"},
        {mbOK, {"OK"}, "OK", "OK"},
        {mbOK | mbCancel, {"OK", "Cancel"}, "OK", "Cancel"},
        {mbAbort | mbRetry | mbIgnore, {"Abort", "Retry", "Ignore"}, "Retry", ""},
        {mbYes | mbNo | mbCancel | mbYesToAll | mbNoToAll | mbAll | mbHelp,
         {"Yes", "No", "Cancel", "All", "NoToAll", "YesToAll", "Help"}, "Yes", "Cancel"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TsMessageForm> form(CreateMessageDialog("", "Replace the file?", TMsgDlgType::mtConfirmation, c.buttons));
        std::vector<std::string> names;
        // The first button has no neighbour: it need only stand right of 0, and a top of -1 means
        // that no row position is known yet.
        int32_t lastRight = 0, top = -1;
        for (const std::string& name : c.names) {
            ui::TButton* button = ButtonNamed(form.get(), name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_GT(button->Left(), lastRight) << name << ": one row, in order";
            EXPECT_TRUE(top < 0 || button->Top() == top) << name;
            lastRight = button->Left() + button->Width();
            top = button->Top();
            EXPECT_EQ(button->Default(), name == c.defaultButton) << name;
            EXPECT_EQ(button->Cancel(), name == c.cancelButton) << name;
        }
        const ui::TControl* first = ButtonNamed(form.get(), c.names.front());
        // lastRight now holds the last button's right edge, so this compares the two margins. A
        // client width of 301 and a row of 200 leave 50 and 51, hence the tolerance of 1.
        EXPECT_NEAR(first->Left(), form->ClientWidth() - lastRight, 1) << "the row is centred";
        EXPECT_EQ(form->Caption(), "Confirm");
    }
}

TEST_F(MessageFormTest, TextIconAndWidth)
{
    std::unique_ptr<TsMessageForm> warning(CreateMessageDialog("", "short", TMsgDlgType::mtWarning, mbOK));
    EXPECT_EQ(warning->Caption(), "Warning");
    const ui::TControl* image = dynamic_cast<ui::TControl*>(warning->FindComponent("Image"));
    const ui::TControl* message = dynamic_cast<ui::TControl*>(warning->FindComponent("Message"));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(image->Width(), 32);
    EXPECT_GT(message->Left(), image->Left() + 32) << "the text stands right of the icon";
    // One short line is lower than the icon, so the icon's 32 pixels set the block's height, and
    // the button must begin less than 72 pixels below the icon's top.
    EXPECT_LT(ButtonNamed(warning.get(), "OK")->Top() - image->Top(), 32 + 40) << "the block is the icon's height";

    std::unique_ptr<TsMessageForm> custom(CreateMessageDialog("", "plain", TMsgDlgType::mtCustom, mbOK));
    EXPECT_EQ(custom->FindComponent("Image"), nullptr);
    EXPECT_EQ(custom->Caption(), App->Title());

    // A long caption widens the box; a long text wraps at half the screen.
    const std::string caption(60, 'W');
    std::unique_ptr<TsMessageForm> wide(CreateMessageDialog(caption, "x", TMsgDlgType::mtError, mbOK));
    const auto style = uint32_t(win::GetWindowLong(wide->Handle(), win::GWL_STYLE));
    const auto exStyle = uint32_t(win::GetWindowLong(wide->Handle(), win::GWL_EXSTYLE));
    // The width a caption needs depends on the frame and its buttons, so the window's own styles
    // are passed. The screen's width caps the demand, since sixty wide letters may ask for more.
    EXPECT_GE(wide->Width(), std::min(win::CaptionFitWidth(caption, style, exStyle), win::GetSystemMetrics(win::SM_CXSCREEN)));
    std::string words;
    for (int i = 0; i < 200; ++i)
        words += "receiver ";
    std::unique_ptr<TsMessageForm> tall(CreateMessageDialog("", words, TMsgDlgType::mtInformation, mbOK));
    EXPECT_LE(tall->FindComponent("Message") ? dynamic_cast<ui::TControl*>(tall->FindComponent("Message"))->Width() : 0,
              win::GetSystemMetrics(win::SM_CXSCREEN) / 2);
    EXPECT_GT(tall->ClientHeight(), 100);
}

TEST_F(MessageFormTest, TheProgramsBoxesAreSkinnedWhileTheSkinIsInForce)
{
    InstallSkinnedMessageBoxes();
    ui::SetMessageBoxHook({}); // the boxes go to the screen
    struct Case {
        uint32_t key;
        int answer;
    } cases[] = {{win::VK_RETURN, ui::IDYES}, {win::VK_ESCAPE, ui::IDNO}};
    for (const Case& c : cases) {
        std::string shownClass, caption;
        bool skinned = false;
        // One key press for each box: without done, a later pass before the box has closed would
        // send the keys again.
        Screen->SetIdleHandler([&, done = false]() mutable {
            if (done)
                return false;
            if (ui::TWinControl* box = ui::FindControl(win::GetActiveWindow())) {
                shownClass = box->Class().Name;
                caption = box->Caption();
                for (ui::TComponent* part : box->Components())
                    if (auto* p = dynamic_cast<TsSkinProvider*>(part))
                        skinned = p->Skinned() && p->SkinData()->SkinSection() == "DIALOG";
                // Return presses the default button Yes and Escape the cancel button No, which
                // gives the two answers in cases.
                KeyEvent(display::EventKind::KeyDown, c.key);
                KeyEvent(display::EventKind::KeyUp, c.key);
                done = true;
                return true;
            }
            return false;
        });
        // The call returns after the handler's key has closed the box, so shownClass, caption and
        // skinned are filled in by the time they are checked.
        EXPECT_EQ(ui::MessageBox("Overwrite?", "", ui::MB_YESNO | ui::MB_ICONQUESTION), c.answer);
        Screen->SetIdleHandler(nullptr);
        EXPECT_EQ(shownClass, "TsMessageForm");
        EXPECT_EQ(caption, "Confirm");
        EXPECT_TRUE(skinned) << "the box has its provider with the section DIALOG";
    }
    // The presenter would outlast this test, so it is taken off again before later tests raise
    // their boxes.
    ui::SetMessageBoxPresenter(nullptr);
}

} // namespace
} // namespace vorlin::skin
