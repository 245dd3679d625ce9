// Controls: positioned components with a parent. Windowed controls own a
// window of the window system, created when first needed; graphic controls
// have none and are painted by their parent.
#pragma once

#include "platform/ui/Accessible.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graphics.h"
#include "platform/win/Window.h"

namespace vorlin::ui {

using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WPARAM;

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// The framework's notifications, delivered to controls as messages.
inline constexpr UINT CM_ACTIVATE = win::CM_BASE + 0;
inline constexpr UINT CM_DEACTIVATE = win::CM_BASE + 1;
inline constexpr UINT CM_DIALOGKEY = win::CM_BASE + 5;
inline constexpr UINT CM_DIALOGCHAR = win::CM_BASE + 6;
inline constexpr UINT CM_FOCUSCHANGED = win::CM_BASE + 7;
inline constexpr UINT CM_PARENTFONTCHANGED = win::CM_BASE + 8;
inline constexpr UINT CM_PARENTCOLORCHANGED = win::CM_BASE + 9;
inline constexpr UINT CM_HITTEST = win::CM_BASE + 10;
inline constexpr UINT CM_VISIBLECHANGED = win::CM_BASE + 11;
inline constexpr UINT CM_ENABLEDCHANGED = win::CM_BASE + 12;
inline constexpr UINT CM_COLORCHANGED = win::CM_BASE + 13;
inline constexpr UINT CM_FONTCHANGED = win::CM_BASE + 14;
inline constexpr UINT CM_TEXTCHANGED = win::CM_BASE + 18;
inline constexpr UINT CM_MOUSEENTER = win::CM_BASE + 19;
inline constexpr UINT CM_MOUSELEAVE = win::CM_BASE + 20;
inline constexpr UINT CM_SHOWINGCHANGED = win::CM_BASE + 25;
inline constexpr UINT CM_ENTER = win::CM_BASE + 26;
inline constexpr UINT CM_EXIT = win::CM_BASE + 27;
inline constexpr UINT CM_RELEASE = win::CM_BASE + 33;
inline constexpr UINT CM_CONTROLLISTCHANGE = win::CM_BASE + 44;
inline constexpr UINT CM_INVALIDATE = win::CM_BASE + 52;
inline constexpr UINT CM_CONTROLCHANGE = win::CM_BASE + 54;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum Anchor : uint32_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum ShiftState : uint32_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };

class TControl;
class TWinControl;

using TNotifyEvent = std::function<void(TComponent* sender)>;
using TMouseEvent = std::function<void(TComponent* sender, TMouseButton button, uint32_t shift, int32_t x, int32_t y)>;
using TMouseMoveEvent = std::function<void(TComponent* sender, uint32_t shift, int32_t x, int32_t y)>;
using TKeyEvent = std::function<void(TComponent* sender, uint32_t& key, uint32_t shift)>;
using TKeyPressEvent = std::function<void(TComponent* sender, char32_t& key)>;

// Control styles.
enum ControlStyle : uint32_t {
    csAcceptsControls = 0x1,
    csCaptureMouse = 0x2,
    csClickEvents = 0x8,
    csOpaque = 0x40,
    csDoubleClicks = 0x80,
    csSetCaption = 0x400,
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    TWinControl* Parent() const { return fParent; }
    virtual void SetParent(TWinControl* parent);

    int32_t Left() const { return fLeft; }
    int32_t Top() const { return fTop; }
    int32_t Width() const { return fWidth; }
    int32_t Height() const { return fHeight; }
    void SetLeft(int32_t v) { SetBounds(v, fTop, fWidth, fHeight); }
    void SetTop(int32_t v) { SetBounds(fLeft, v, fWidth, fHeight); }
    void SetWidth(int32_t v) { SetBounds(fLeft, fTop, v, fHeight); }
    void SetHeight(int32_t v) { SetBounds(fLeft, fTop, fWidth, v); }
    virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    gfx::Rect BoundsRect() const { return gfx::Rect::FromSize(fLeft, fTop, fWidth, fHeight); }
    virtual gfx::Rect ClientRect() const { return {0, 0, fWidth, fHeight}; }
    int32_t ClientWidth() const { return ClientRect().Width(); }
    int32_t ClientHeight() const { return ClientRect().Height(); }
    gfx::Point ClientToScreen(gfx::Point p) const;
    gfx::Point ScreenToClient(gfx::Point p) const;

    bool Visible() const { return fVisible; }
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible with every parent up to a shown form.
    virtual bool Showing() const;
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool v);
    Color GetColor() const { return fColor; }
    void SetColor(Color c);
    bool ParentColor() const { return fParentColor; }
    void SetParentColor(bool v);
    TFont* Font() const { return fFont.get(); }
    bool ParentFont() const { return fParentFont; }
    void SetParentFont(bool v);
    TAlign Align() const { return fAlign; }
    void SetAlign(TAlign a);
    uint32_t Anchors() const { return fAnchors; }
    void SetAnchors(uint32_t a);
    const std::string& Caption() const { return fText; }
    void SetCaption(const std::string& text) { SetText(text); }
    const std::string& Text() const { return fText; }
    virtual void SetText(const std::string& text);
    const std::string& Hint() const { return fHint; }
    void SetHint(const std::string& hint) { fHint = hint; }
    uint32_t ControlStyle() const { return fControlStyle; }
    void SetControlStyle(uint32_t s) { fControlStyle = s; }

    // The message entry: replaceable, so that others can see every message
    // first (the skin engine hooks it). The default calls WndProc.
    std::function<void(TMessage&)> WindowProc;
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual void WndProc(TMessage& message);
    virtual void DefaultHandler(TMessage& message);

    virtual void Invalidate();
    void Repaint();
    virtual void Update();
    void BringToFront();

    // The form this control is on (itself for a form).
    class TCustomForm* GetParentForm() const;

    // For assistive technology (Accessible.h): what the control is, what
    // it is called and what it is doing. The name is, in order: the one a
    // form definition gives (AccessibleName), the caption of a control
    // whose caption names it, a label whose FocusControl it is, the short
    // part of its hint, the caption of a group box it stands alone in.
    virtual AccessibleRole Role() const;
    virtual std::string AccessibleName() const;
    virtual std::string AccessibleDescription() const;
    virtual AccessibleStates States() const;
    // What the control does when assistive technology asks it to act
    // ("press", "toggle"), empty when it does nothing; DoAccessibleAction
    // does it as a click or a key would.
    virtual std::string AccessibleAction() const;
    virtual void DoAccessibleAction();
    const std::string& AccessibleNameSetting() const { return fAccessibleName; }
    void SetAccessibleName(const std::string& name) { fAccessibleName = name; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;

    bool MouseInside() const { return fMouseInside; }
    // Where the anchors were taken: the distances to the parent's right and bottom edges.
    void UpdateAnchorRules();
    void AnchorTo(int32_t parentWidth, int32_t parentHeight);
    // Lengths of a definition written at 96 pixels per inch taken at a
    // scale, while it is read: the edges scale (neighbours that touched
    // still touch) and an own font's height. Descendants add their lengths.
    virtual void ChangeScale(double scale);
    // A definition read into this control is taken at the display's scale.
    virtual bool ScaledOnReading() const { return false; }

protected:
    void Loaded() override;
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, uint32_t shift, int32_t x, int32_t y);
    virtual void MouseUp(TMouseButton button, uint32_t shift, int32_t x, int32_t y);
    virtual void MouseMove(uint32_t shift, int32_t x, int32_t y);
    // Font of the parent taken over, colour likewise.
    void _FontChanged();
    virtual void Resize();
    bool _Pressed() const { return fPressed; }

    uint32_t fControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;

private:
    friend class TWinControl;
    void _MouseMessage(TMessage& m);

    TWinControl* fParent = nullptr;
    int32_t fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
    bool fVisible = true;
    bool fEnabled = true;
    Color fColor = gfx::clBtnFace;
    bool fParentColor = false;
    std::unique_ptr<TFont> fFont;
    bool fParentFont = true;
    bool fSettingParentFont = false;
    TAlign fAlign = TAlign::alNone;
    uint32_t fAnchors = akLeft | akTop;
    int32_t fAnchorRight = 0, fAnchorBottom = 0; // distances to the parent's right/bottom
    bool fAnchorsValid = false;
    std::string fText;
    std::string fHint;
    std::string fAccessibleName;
    bool fMouseInside = false;
    bool fPressed = false;
};

// Whether the middle of a control lies inside the client area of each of
// its parents (up to `top`, or all of them): a control cut off by a window
// narrower than its definition (the administration area at the normal
// width) cannot be seen, so it is no stop for Tab and nothing to read.
bool MiddleInView(const TControl& control, const class TWinControl* top = nullptr);

// A control without a window, painted by its parent through Paint.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    TCanvas& Canvas() { return fCanvas; }
    void WndProc(TMessage& message) override;

protected:
    virtual void Paint() {}

private:
    TCanvas fCanvas;
};

struct CreateParamsInfo {
    std::string WindowClass; // a registered class; empty: the framework's own class for this control class
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    uint32_t ClassStyle = win::CS_DBLCLKS;
    uint32_t Cursor = 0;
    gfx::Rect Bounds;
    HWND Parent;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    HWND Handle(); // creates the window when needed
    // For the framework's window procedure only: binds or forgets the window.
    void AttachHandle(HWND hwnd);
    HWND HandleValue() const { return fHandle; }
    bool HandleAllocated() const { return bool(fHandle); }
    void HandleNeeded() { Handle(); }
    void RecreateWnd();
    void DestroyHandle();

    int ControlCount() const { return int(fControls.size()); }
    TControl* Control(int index) const { return fControls.at(size_t(index)); }
    const std::vector<TControl*>& Controls() const { return fControls; }
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return fTabStop; }
    void SetTabStop(bool v) { fTabStop = v; }
    bool DoubleBuffered() const { return fDoubleBuffered; }
    void SetDoubleBuffered(bool v) { fDoubleBuffered = v; }

    bool Focused() const;
    virtual bool CanFocus() const;
    virtual void SetFocus();
    // Tab order among the children, for focus movement.
    std::vector<TWinControl*> TabList() const;
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const;
    TControl* ControlAtPos(gfx::Point p, bool allowDisabled) const;

    void Invalidate() override;
    void Update() override;
    void SetText(const std::string& text) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    gfx::Rect ClientRect() const override;
    void WndProc(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;
    // Realigns aligned and anchored children to the client area.
    virtual void AlignControls();

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    friend class TControl;
    virtual void CreateParams(CreateParamsInfo& params);
    virtual void CreateWnd();
    virtual void CreateHandle();
    virtual void PaintWindow(gfx::DeviceContext* dc);
    void PaintHandler(gfx::DeviceContext* dc);
    // Paints the graphic children over what the control painted.
    void PaintControls(gfx::DeviceContext* dc);
    // A key or character the control itself acts on, after the key events
    // had their say and before the form takes Tab, Enter and Escape.
    virtual bool HandleKey(uint32_t, uint32_t) { return false; }
    virtual bool HandleChar(char32_t) { return false; }
    virtual bool KeyDown(uint32_t& key, uint32_t shift);
    virtual bool KeyPress(char32_t& key);
    virtual bool KeyUp(uint32_t& key, uint32_t shift);
    virtual void DoEnter();
    virtual void DoExit();
    void Notification(TComponent* component, Operation operation) override;
    void Resize() override;

    win::WNDPROC fDefWndProc; // the window's procedure before the framework took it over

private:
    void _InsertControl(TControl* control);
    void _RemoveControl(TControl* control);
    void _UpdateMouseControl(gfx::Point client);

    HWND fHandle;
    bool fCreatingHandle = false;
    std::vector<TControl*> fControls; // children in z-order, bottom first
    std::vector<TWinControl*> fTabList;
    bool fTabStop = false;
    bool fDoubleBuffered = false;
    TControl* fMouseControl = nullptr; // graphic child under the mouse
    bool fTracking = false;
};

// A windowed control that paints itself on a canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    TCanvas& Canvas() { return fCanvas; }

protected:
    void PaintWindow(gfx::DeviceContext* dc) override;
    virtual void Paint() {}

private:
    TCanvas fCanvas;
};

// The framework control that owns a window, if any.
TWinControl* FindControl(HWND hwnd);

uint32_t ShiftFromKeys(WPARAM keys);
uint32_t CurrentShift();

} // namespace vorlin::ui
