/*
 * Creates, places and removes a caption label that accompanies a control. SetActive makes the
 * label through the replaceable factory or deletes it, and a set fLabel is what counts as active.
 * The setters for caption, indent, layout and width store their value and then call AlignLabel,
 * which works out the position from the control's bounds. ControlHandled takes the control's
 * messages and keeps position, visibility and enabled state in step. A Watch object clears fLabel
 * when something else frees the label, so that no stale pointer is left.
 */
#include "skin/core/sBoundLabel.h"

#include <algorithm>

namespace vorlin::skin {

// Hears when the label is freed by someone else (its owner, mostly).
class TsBoundLabel::Watch : public ui::TComponent {
public:
    explicit Watch(TsBoundLabel& bound) : TComponent(nullptr), fBound(bound) {}
    void Notification(ui::TComponent* component, ui::Operation operation) override
    {
        // SetActive clears fLabel before deleting the label, so its own deletion does not match
        // here.
        if (operation == ui::Operation::Remove && component == fBound.fLabel)
            fBound._LabelGone();
    }

private:
    TsBoundLabel& fBound;
};

EditLabelFactory& BoundLabelFactory()
{
    static EditLabelFactory factory = [](TsBoundLabel&, ui::TWinControl& control) { return new ui::TLabel(&control); };
    return factory;
}

TsBoundLabel::TsBoundLabel(ui::TWinControl* control, TsCommonData* data)
    : fControl(control), fCommonData(data), fWatch(std::make_unique<Watch>(*this))
{
}

TsBoundLabel::~TsBoundLabel() { SetActive(false); }

const ui::ClassInfo& TsBoundLabel::StaticClass()
{
    using T = TsBoundLabel;
    static const ui::ClassInfo info =
        ui::ClassBuilder<T>("TsBoundLabel", &ui::TPersistent::StaticClass())
            .Bool("Active", &T::Active, &T::SetActive, false)
            .String("Caption", &T::Caption, &T::SetCaption)
            .Int("Indent", &T::Indent, &T::SetIndent, 0)
            .Object("Font", &T::Font)
            .Enum("Layout", &T::Layout, &T::SetLayout, {"sclLeft", "sclTopLeft", "sclTopCenter", "sclTopRight"},
                  TsCaptionLayout::sclLeft)
            .Int("MaxWidth", &T::MaxWidth, &T::SetMaxWidth, 0)
            .Bool("UseSkinColor", &T::UseSkinColor, &T::SetUseSkinColor, true)
            .Build();
    return info;
}

void TsBoundLabel::SetActive(bool v)
{
    if (v == Active() || !fControl)
        return;
    if (!v) {
        ui::TLabel* label = fLabel;
        fLabel = nullptr;
        delete label;
        return;
    }
    ui::TLabel* label = BoundLabelFactory()(*this, *fControl);
    fLabel = label;
    fWatch->FreeNotification(label);
    // Hidden until parent, caption and state are set, so that it does not show up half prepared.
    label->SetVisible(false);
    label->SetParent(fControl->Parent());
    label->SetFocusControl(fControl);
    _ApplyAlignment();
    if (!fControl->Name().empty())
        label->SetName(fControl->Name() + "Label");
    // The control's name becomes the stored caption, so Caption returns it from then on.
    if (fCaption.empty())
        fCaption = fControl->Name();
    label->SetCaption(fCaption);
    // Has to come before AlignLabel, which skips a hidden label.
    label->SetVisible(fControl->Visible() || fControl->HasState(ui::csDesigning));
    label->SetEnabled(fControl->Enabled());
    AlignLabel();
}

void TsBoundLabel::SetCaption(const std::string& v)
{
    fCaption = v;
    if (fLabel) {
        fLabel->SetCaption(v);
        AlignLabel();
    }
}

void TsBoundLabel::SetIndent(int32_t v)
{
    fIndent = v;
    AlignLabel();
}

ui::TFont* TsBoundLabel::Font() const { return fLabel ? fLabel->Font() : fFont.get(); }

void TsBoundLabel::SetFont(const ui::TFont& font)
{
    fFont->Assign(font);
    if (!fLabel)
        return;
    fLabel->Font()->Assign(font);
    fLabel->SetParentFont(false);
    AlignLabel();
}

void TsBoundLabel::SetLayout(TsCaptionLayout v)
{
    fLayout = v;
    _ApplyAlignment();
    AlignLabel();
}

void TsBoundLabel::SetMaxWidth(int32_t v)
{
    fMaxWidth = v;
    AlignLabel();
}

void TsBoundLabel::_ApplyAlignment()
{
    if (!fLabel)
        return;
    switch (fLayout) {
    case TsCaptionLayout::sclTopLeft: fLabel->SetAlignment(ui::TAlignment::taLeftJustify); break;
    case TsCaptionLayout::sclTopCenter: fLabel->SetAlignment(ui::TAlignment::taCenter); break;
    // sclLeft and sclTopRight place the label by its right edge, so their text is right-justified.
    default: fLabel->SetAlignment(ui::TAlignment::taRightJustify); break;
    }
}

void TsBoundLabel::ControlHandled(win::UINT msg)
{
    switch (msg) {
    case win::WM_SIZE:
    case win::WM_MOVE:
    case win::WM_WINDOWPOSCHANGED: AlignLabel(); break;
    case ui::CM_VISIBLECHANGED:
    case ui::CM_ENABLEDCHANGED:
        FollowControl();
        AlignLabel();
        break;
    default: break;
    }
}

void TsBoundLabel::AlignLabel()
{
    if (!fLabel || !fLabel->Visible() || !fControl)
        return;
    // Auto-size gives the caption's natural size, which the positions below depend on; an earlier
    // pass with a MaxWidth has turned it off.
    fLabel->SetAutoSize(true);
    const ui::TWinControl& fc = *fControl;
    const int32_t w = fLabel->Width(), h = fLabel->Height();
    // Start values for the layouts above the control: with Top 100, label height 13 and indent 2
    // the label's top is 85.
    int32_t left = fc.Left(), top = fc.Top() - h - fIndent;
    switch (fLayout) {
    case TsCaptionLayout::sclLeft:
        // With Left 100, label width 40 and no indent this gives 56, which leaves a fixed gap of 4
        // pixels.
        left = fc.Left() - w - fIndent - 4;
        top = fc.Top() + (fc.Height() - h) / 2 - 1;
        break;
    case TsCaptionLayout::sclTopLeft: break;
    case TsCaptionLayout::sclTopCenter: left = fc.Left() + (fc.Width() - w) / 2; break;
    case TsCaptionLayout::sclTopRight: left = fc.Left() + fc.Width() - w; break;
    }
    fLabel->SetBounds(left, top, w, h);
    if (fMaxWidth != 0) {
        fLabel->SetAutoSize(false);
        fLabel->SetWordWrap(true);
        // As high as the wrapped caption needs, so that no line is cut off.
        ui::TCanvas measure;
        measure.Font().Assign(*fLabel->Font());
        Rect wrapped{0, 0, fMaxWidth, 0};
        // An empty caption is measured as a space so that it still has the height of a line;
        // DT_CALCRECT only fills in wrapped and draws nothing.
        measure.DrawText(fLabel->Caption().empty() ? std::string(" ") : fLabel->Caption(), wrapped,
                         fLabel->TextFlags() | gfx::DT_CALCRECT);
        fLabel->SetBounds(left, top, fMaxWidth, std::max({h, wrapped.Height(), fc.Height()}));
    }
}

void TsBoundLabel::FollowControl()
{
    if (!fLabel || !fControl)
        return;
    // At design time the label stays visible even if its control is hidden.
    fLabel->SetVisible(fControl->Visible() || fControl->HasState(ui::csDesigning));
    fLabel->SetEnabled(fControl->Enabled());
    AlignLabel();
}

} // namespace vorlin::skin
