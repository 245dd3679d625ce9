// TsComboBox: a combo box drawn from the skin (section "COMBOBOX"): the
// face with the "COMBOBTN" button and arrow; a drop-down list longer than
// DropDownCount gets a skinned frame and bar.
#pragma once

#include "platform/ui/ComboBox.h"
#include "skin/controls/sScrollWnd.h"
#include "skin/core/sBoundLabel.h"
#include "skin/core/sControlSkin.h"

namespace vorlin::skin {

class TsComboBox : public ui::TComboBox {
public:
    explicit TsComboBox(ui::TComponent* owner);
    ~TsComboBox() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    TsCommonData* SkinData() const { return fData.get(); }
    TsBoundLabel* BoundLabel() const { return fBoundLabel.get(); }
    uint32_t DisabledKind() const { return fSkin.DisabledKind; }
    void SetDisabledKind(uint32_t v) { fSkin.DisabledKind = v, fData->Invalidate(); }
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool v);
    // The button: 3 pixels in from the edges, a scroll bar wide, at the right.
    Rect ButtonRect() const;
    // The object of the last drop-down list, when it was skinned.
    TcvComboListWnd* ListObject() const { return fListObject.get(); }

    void WndProc(ui::TMessage& m) override;

protected:
    void PaintWindow(gfx::DeviceContext* dc) override;
    bool HandleKey(uint32_t key, uint32_t shift) override;
    bool HandleChar(char32_t c) override;
    void Loaded() override;

private:
    std::unique_ptr<TsCommonData> fData;
    std::unique_ptr<TsBoundLabel> fBoundLabel;
    std::unique_ptr<TcvComboListWnd> fListObject;
    TsControlSkin fSkin{*this, *fData};
    TsComboFace fComposedFace;
    bool fReadOnly = false;
};

} // namespace vorlin::skin
