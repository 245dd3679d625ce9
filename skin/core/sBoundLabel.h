// A label placed beside an edit-like control and kept there: published by
// the control as its BoundLabel.
#pragma once

#include "platform/ui/StdCtrls.h"
#include "skin/core/sCommonData.h"

#include <functional>

namespace vorlin::skin {

enum class TsCaptionLayout { sclLeft, sclTopLeft, sclTopCenter, sclTopRight };

class TsBoundLabel;
// Makes the label a bound label shows, owned by the control; the skinned
// controls put their own label class here. By default a plain label.
using EditLabelFactory = std::function<ui::TLabel*(TsBoundLabel& bound, ui::TWinControl& control)>;
EditLabelFactory& BoundLabelFactory();

class TsBoundLabel : public ui::TPersistent {
public:
    TsBoundLabel(ui::TWinControl* control, TsCommonData* data);
    ~TsBoundLabel() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    bool Active() const { return fLabel != nullptr; }
    void SetActive(bool v);
    const std::string& Caption() const { return fCaption; }
    void SetCaption(const std::string& v);
    int32_t Indent() const { return fIndent; }
    void SetIndent(int32_t v);
    // The label's font while it exists, else one of our own.
    ui::TFont* Font() const;
    void SetFont(const ui::TFont& font);
    TsCaptionLayout Layout() const { return fLayout; }
    void SetLayout(TsCaptionLayout v);
    int32_t MaxWidth() const { return fMaxWidth; }
    void SetMaxWidth(int32_t v);
    bool UseSkinColor() const { return fUseSkinColor; }
    void SetUseSkinColor(bool v) { fUseSkinColor = v; }

    ui::TLabel* Label() const { return fLabel; }
    TsCommonData* CommonData() const { return fCommonData; }
    // Puts the label beside its control again (the control calls this when it moves).
    void AlignLabel();
    // The control's visibility and enabled state passed on to the label.
    void FollowControl();
    // After the control handled msg: placed again when it moved or changed
    // size, following it when it was shown, hidden, enabled or disabled.
    void ControlHandled(win::UINT msg);

private:
    class Watch;
    void _ApplyAlignment();
    void _LabelGone() { fLabel = nullptr; }

    ui::TWinControl* fControl;
    TsCommonData* fCommonData;
    ui::TLabel* fLabel = nullptr;
    std::unique_ptr<Watch> fWatch;
    std::string fCaption;
    int32_t fIndent = 0;
    std::unique_ptr<ui::TFont> fFont = std::make_unique<ui::TFont>();
    TsCaptionLayout fLayout = TsCaptionLayout::sclLeft;
    int32_t fMaxWidth = 0;
    bool fUseSkinColor = true;
};

} // namespace vorlin::skin
