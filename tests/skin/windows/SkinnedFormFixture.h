// Forms with a skin provider on the headless display, read from a
// definition as the program reads its forms, with the stored skin of the
// main window's definition in force.
#pragma once

#include "platform/ui/Menus.h"
#include "skin/windows/sSkinProvider.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/skin/controls/SkinnedControlFixture.h"

namespace vorlin::skin::testing {

class SkinnedFormTest : public SkinnedControlTest {
protected:
    void SetUp() override
    {
        SkinnedControlTest::SetUp();
        RegisterSkinProvider();
        ui::RegisterMenuComponents();
    }

    // A form with a provider, as a form definition brings it.
    ui::testing::TTestForm* MakeSkinnedForm(const std::string& borderStyle = "bsSingle", const std::string& inside = "")
    {
        auto* f = new ui::testing::TTestForm(App.get());
        ui::ReadComponent(*f, "object f: TTestForm\n  Left = 100\n  Top = 80\n  ClientWidth = 400\n  ClientHeight = 300\n"
                              "  BorderStyle = "
                                  + borderStyle + "\n  BorderIcons = [biSystemMenu, biMinimize]\n  Caption = 'Skinned'\n"
                                  + inside
                                  + "  object P: TsSkinProvider\n    SkinData.SkinSection = 'FORM'\n  end\nend");
        App->AddForm(f);
        f->Show();
        App->ProcessMessages();
        provider = dynamic_cast<TsSkinProvider*>(f->FindComponent("P"));
        EXPECT_NE(provider, nullptr);
        EXPECT_TRUE(provider && provider->Skinned());
        return f;
    }

    Point WindowPoint(ui::TCustomForm* f, Point p) const
    {
        const Rect w = win::GetWindowRect(f->HandleValue());
        return {w.Left + p.X, w.Top + p.Y};
    }
    using SkinnedControlTest::Mouse;

    TsSkinProvider* provider = nullptr;
};

} // namespace vorlin::skin::testing
