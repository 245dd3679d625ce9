// The main window's controls as the skin draws them.
#include "skin/controls/sEdit.h"
#include "skin/controls/sGroupBox.h"
#include "skin/controls/sLabel.h"
#include "skin/controls/sMemo.h"
#include "tests/app/MainWindowFixture.h"

namespace vorlin::app::testing {
namespace {

TEST_F(MainWindowTest, EditsLabelsMemoAndGroupBoxesAreSkinned)
{
    MakeBase({{"Galaxy HD", "Upgrade password: 4293\nService: 0000"}});
    ShowMain({"/admin"});
    for (TEdit* edit : {form->edtName, form->edtAdminID, form->edtAdminName}) {
        auto* skinned = dynamic_cast<skin::TsEdit*>(edit);
        ASSERT_NE(skinned, nullptr) << edit->Name();
        ASSERT_TRUE(skinned->SkinData()->ResolveSkinned()) << edit->Name();
        // The frame on screen is the skin's.
        win::PresentAll();
        const gfx::Bitmap look = win::CaptureWindow(edit->HandleValue());
        const gfx::Bitmap& cache = *skinned->SkinData()->CacheBitmap;
        ASSERT_EQ(cache.Width(), edit->Width()) << edit->Name();
        for (auto [x, y] : {std::pair{0, edit->Height() / 2}, {edit->Width() / 2, 0}, {edit->Width() - 1, edit->Height() / 2}})
            EXPECT_EQ(look.GetPixel(x, y), cache.GetPixel(x, y)) << edit->Name() << " " << x << "," << y;
    }
    auto* memo = dynamic_cast<skin::TsMemo*>(form->memAdminCode);
    ASSERT_NE(memo, nullptr);
    EXPECT_NE(memo->ScrollWnd(), nullptr);
    auto* label = dynamic_cast<skin::TsLabel*>(form->lblCodes);
    ASSERT_NE(label, nullptr);
    for (TGroupBox* box : {form->sGroupBox1, form->sGroupBox2, form->sGroupBox3, form->sGroupBox4, form->sGroupBox5, form->sGroupBox6}) {
        auto* skinned = dynamic_cast<skin::TsGroupBox*>(box);
        ASSERT_NE(skinned, nullptr) << box->Name();
        EXPECT_TRUE(skinned->SkinData()->ResolveSkinned()) << box->Name();
    }
}

} // namespace
} // namespace vorlin::app::testing
