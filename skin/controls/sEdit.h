// TsEdit: a single-line edit whose frame is painted from the skin (section
// "EDIT"); the text area stays the platform edit's, in the section's colours.
#pragma once

#include "platform/ui/Edit.h"
#include "skin/core/sBoundLabel.h"
#include "skin/core/sControlSkin.h"

namespace vorlin::skin {

class TsEdit : public ui::TEdit {
public:
    explicit TsEdit(ui::TComponent* owner);
    ~TsEdit() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    TsCommonData* SkinData() const { return fData.get(); }
    uint32_t DisabledKind() const { return fSkin.DisabledKind; }
    void SetDisabledKind(uint32_t v);
    TsBoundLabel* BoundLabel() const { return fBoundLabel.get(); }

    // The look in the skin data's cache: section, frame and text (the
    // password character once per character of the text).
    void PrepareCache();
    // The width of the frame strips taken from the cache.
    int32_t FrameWidth() const;
    void WndProc(ui::TMessage& m) override;

protected:
    void Loaded() override;

private:
    bool _Skinned() const;
    LookState _Look() const;
    void _PaintFrame();
    void _RepaintFrame();
    void _PrintClient(gfx::DeviceContext& dc);

    // The bound label goes before the skin data it refers to.
    std::unique_ptr<TsCommonData> fData;
    std::unique_ptr<TsBoundLabel> fBoundLabel;
    TsControlSkin fSkin{*this, *fData};
};

} // namespace vorlin::skin
