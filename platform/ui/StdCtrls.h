// Simple standard controls with a neutral classic look: label, group box,
// push button, check box, and the timer component.
#pragma once

#include "platform/ui/Controls.h"

namespace vorlin::ui {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };
enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// True when text marks ch (any letter case) as its accelerator with "&".
// The character a caption's & marks ("&Update" gives 'U'; "&&" is an
// ampersand), 0 when it has none.
char32_t MnemonicOf(const std::string& text);
bool IsAccel(char32_t ch, const std::string& text);

// Has no window of its own: the parent TWinControl paints it through PaintControls and hands it
// the mouse messages that fall within its bounds. It cannot take the keyboard focus itself, so
// FocusControl names a windowed control instead.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    static const ClassInfo& StaticClass();
    // Class() is virtual and StaticClass() is not, so a descendant has to declare both again.
    // Without its own Class() it would report the type information of its base.
    const ClassInfo& Class() const override { return StaticClass(); }
    AccessibleRole Role() const override;

    TAlignment Alignment() const { return fAlignment; }
    void SetAlignment(TAlignment a);
    TTextLayout Layout() const { return fLayout; }
    void SetLayout(TTextLayout l);
    bool WordWrap() const { return fWordWrap; }
    void SetWordWrap(bool v);
    bool AutoSize() const { return fAutoSize; }
    void SetAutoSize(bool v);
    bool Transparent() const { return fTransparent; }
    void SetTransparent(bool v);
    bool ShowAccelChar() const { return fShowAccelChar; }
    void SetShowAccelChar(bool v);
    TWinControl* FocusControl() const { return fFocusControl; }
    void SetFocusControl(TWinControl* c);
    void SetText(const std::string& text) override;

    // The flags the label draws its text with.
    uint32_t TextFlags() const;
    void AdjustBounds();
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* component, Operation operation) override;

private:
    // Unless the constructor changes them, these defaults give a label aligned left and top,
    // without word wrap, sized automatically and not transparent.
    TAlignment fAlignment = TAlignment::taLeftJustify;
    TTextLayout fLayout = TTextLayout::tlTop;
    bool fWordWrap = false;
    bool fAutoSize = true;
    bool fTransparent = false;
    bool fShowAccelChar = true;
    // A borrowed pointer, null when no control is named. The label declares no destructor to free
    // it, and the control may belong to a different owner.
    TWinControl* fFocusControl = nullptr;
};

// A windowed container: TWinControl's constructor gives it csAcceptsControls, and graphic children
// are painted after its own Paint, so they appear on top of what it draws.
class TGroupBox : public TCustomControl {
public:
    explicit TGroupBox(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    AccessibleRole Role() const override;
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
};

class TButton : public TCustomControl {
public:
    explicit TButton(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    AccessibleRole Role() const override;
    AccessibleStates States() const override;
    std::string AccessibleAction() const override { return "press"; }

    bool Default() const { return fDefault; }
    void SetDefault(bool v);
    bool Cancel() const { return fCancel; }
    // Stores the flag and nothing more, as SetModalResult does with its value; neither repaints
    // the button nor tells the form.
    void SetCancel(bool v) { fCancel = v; }
    int32_t ModalResult() const { return fModalResult; }
    void SetModalResult(int32_t r) { fModalResult = r; }
    void Click() override;
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    bool Down() const { return fDown; }

private:
    bool fDefault = false;
    bool fCancel = false;
    int32_t fModalResult = 0;
    bool fDown = false;
    bool fSpaceDown = false;
};

class TCheckBox : public TCustomControl {
public:
    explicit TCheckBox(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    AccessibleRole Role() const override;
    AccessibleStates States() const override;
    std::string AccessibleAction() const override { return "toggle"; }
    // Shares Toggle with the other callers, so accessibility clients step through the states in
    // the same order.
    void DoAccessibleAction() override { Toggle(); }

    TCheckBoxState State() const { return fState; }
    void SetState(TCheckBoxState s);
    // Grayed counts as not checked, so use State() where grayed and unchecked must be told apart.
    bool Checked() const { return fState == TCheckBoxState::cbChecked; }
    // Cannot produce grayed, and can lose it: on a grayed box SetChecked(Checked()) becomes
    // SetChecked(false), which asks for cbUnchecked.
    void SetChecked(bool v) { SetState(v ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
    bool AllowGrayed() const { return fAllowGrayed; }
    // Leaves fState as it is, so a box that is already grayed when this is turned off stays grayed
    // until its state is next set.
    void SetAllowGrayed(bool v) { fAllowGrayed = v; }
    // Moves to the next state: unchecked, checked, then grayed when allowed.
    void Toggle();
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;

private:
    TCheckBoxState fState = TCheckBoxState::cbUnchecked;
    bool fAllowGrayed = false;
    bool fChanging = false;
};

// Derives from TComponent rather than TControl, so it has no bounds or painting and never appears
// in a parent's list of controls.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool v);
    uint32_t Interval() const { return fInterval; }
    void SetInterval(uint32_t ms);
    TNotifyEvent OnTimer;

protected:
    void Loaded() override;

private:
    void _Update();
    bool fEnabled = true;
    // In milliseconds, so the default stands for one tick a second.
    uint32_t fInterval = 1000;
    uintptr_t fId = 0;
};

// Draws the classic raised or sunken 3-D edge of a rectangle.
void DrawEdge3D(gfx::DeviceContext& dc, const gfx::Rect& r, bool raised);

void RegisterStandardControls();

} // namespace vorlin::ui
