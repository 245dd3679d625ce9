// TsMemo: multi-line text whose frame and scroll bars are skinned by an
// attached edit window object; the text area takes the section's colours.
#pragma once

#include "platform/ui/Memo.h"
#include "skin/core/sBoundLabel.h"
#include "skin/core/sSkinPaint.h"
#include "skin/controls/sScrollWnd.h"

namespace vorlin::skin {

// EM_SCROLLCARET: the caret is scrolled into view.
inline constexpr win::UINT EM_SCROLLCARET = 0x00B7;

class TsMemo : public ui::TMemo {
public:
    explicit TsMemo(ui::TComponent* owner);
    ~TsMemo() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    TsCommonData* SkinData() const { return fData.get(); }
    uint32_t DisabledKind() const { return fDisabledKind; }
    void SetDisabledKind(uint32_t v) { fDisabledKind = v; }
    TsBoundLabel* BoundLabel() const { return fBoundLabel.get(); }
    // The object that skins the frame and bars while a skin is active.
    TcvScrollWnd* ScrollWnd() const { return fScrollWnd.get(); }

    ui::TNotifyEvent OnScrollCaret;
    ui::TNotifyEvent OnVScroll;

    void WndProc(ui::TMessage& m) override;

protected:
    void CreateWnd() override;
    void Loaded() override;

private:
    void _Attach();

    std::unique_ptr<TsCommonData> fData;
    std::unique_ptr<TsBoundLabel> fBoundLabel;
    std::unique_ptr<TcvScrollWnd> fScrollWnd; // composes and presents the frame and bars
    SkinCommandHooks fSkinCommands;
    uint32_t fDisabledKind = dkBlended;
};

} // namespace vorlin::skin
