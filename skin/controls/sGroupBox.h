// TsGroupBox: a framed area whose whole look (frame from section "GROUPBOX",
// caption on "CHECKBOX" or a section of its own) is composed in its cache.
#pragma once

#include "platform/ui/StdCtrls.h"
#include "skin/core/sControlSkin.h"

namespace vorlin::skin {

enum class TsGroupCaptionLayout { clTopLeft, clTopCenter, clTopRight };

class TsGroupBox : public ui::TGroupBox {
public:
    explicit TsGroupBox(ui::TComponent* owner);
    ~TsGroupBox() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    TsGroupCaptionLayout CaptionLayout() const { return fCaptionLayout; }
    void SetCaptionLayout(TsGroupCaptionLayout v);
    int32_t CaptionYOffset() const { return fCaptionYOffset; }
    void SetCaptionYOffset(int32_t v);
    const std::string& CaptionSkin() const { return fCaptionSkin; }
    void SetCaptionSkin(const std::string& v);
    TsCommonData* SkinData() const { return fData.get(); }

    // Where the caption goes, in the box's coordinates.
    Rect CaptionRect() const;
    // The whole look into the skin data's cache.
    void PrepareCache();
    void WndProc(ui::TMessage& m) override;

protected:
    void PaintWindow(gfx::DeviceContext* dc) override;
    void Loaded() override;

private:
    bool _Skinned() const;
    // A box draws no disabled look; its caption is hot while it has the focus.
    LookState _Look() const;
    void _ComposeBox(Bitmap& cache, const TsParentCacheInfo& parent, const LookState& look);

    std::unique_ptr<TsCommonData> fData;
    TsControlSkin fSkin{*this, *fData};
    TsGroupCaptionLayout fCaptionLayout = TsGroupCaptionLayout::clTopLeft;
    int32_t fCaptionYOffset = 0;
    std::string fCaptionSkin;
};

// The skinned controls other than the buttons, for form definitions.
void RegisterSkinnedControls();

} // namespace vorlin::skin
