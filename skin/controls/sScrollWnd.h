// Window objects that skin a standard window from outside: one replaces the
// window's procedure, keeps the old one, paints the window's border from a
// skin section and replaces its two standard scroll bars by skinned bars
// with their own geometry, hit testing, hot tracking, thumb dragging and
// auto-repeat. Every message the object does not consume goes on to the
// old procedure.
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "skin/core/sCommonData.h"
#include "skin/core/sControlSkin.h"

#include <climits>
#include <memory>

namespace vorlin::skin {

using win::HWND;
class TcvScrollWnd;

// Parts of a bar: hit results, pressed and hot states.
enum ScrollPart : int32_t {
    spNone = -1,
    spFirstArrow = 0,  // left or up
    spSecondArrow = 1, // right or down
    spTrackBefore = 2,
    spTrackAfter = 3,
    spThumb = 5,
};

// Style bits of a bar.
enum ScrollBarStyle : uint32_t { sbsFirstArrowDisabled = 1, sbsSecondArrowDisabled = 2, sbsWanted = 8 };

// Timers of the bars, on the window they belong to.
inline constexpr uintptr_t kHotTrackTimer = 0xFFF2;   // every 20 ms while a bar is hot
inline constexpr uintptr_t kFirstRepeatTimer = 0xFFFD; // 300 ms after a press
inline constexpr uintptr_t kRepeatTimer = 0xFFFE;      // every 55 ms while held
inline constexpr uint32_t kHotTrackInterval = 20, kFirstRepeatDelay = 300, kRepeatInterval = 55;

// The window property that holds a window's object.
inline constexpr const char* kScrollWndProperty = "CVSBSC";

class TcvScrollBar {
public:
    TcvScrollBar(TcvScrollWnd* owner, int32_t kind) : Owner(owner), Kind(kind) {}
    bool Vertical() const { return Kind == 1; }
    // Scroll information as the window holds it now.
    void ReadInfo();
    int32_t Thickness() const;
    // With skinMetrics the arrow buttons of the skin may be longer.
    int32_t ArrowLength(bool skinMetrics = true) const;
    // Available as the platform reports it and not both arrows disabled.
    bool Enabled() const;

    TcvScrollWnd* Owner;
    int32_t Kind; // 0 horizontal, 1 vertical
    uint32_t Style = 0;
    bool Shown = false;
    win::SCROLLINFO Info;
    int32_t ArrowLengthOverride = -1;
    int32_t ThicknessOverride = -1;
    int32_t MinThumb = 6;
};

// Where the thumb lies along a bar (offsets from the bar's start).
struct ThumbPlace {
    bool Valid = false;
    int32_t Start = 0;
    int32_t Length = 0;
};
// track = bar length - 2 arrows; no thumb when the range is not positive.
ThumbPlace ComputeThumb(const win::SCROLLINFO& info, int32_t barLength, int32_t arrow, int32_t minThumb);
// The position for a thumb dragged to thumbOffset along a track.
int32_t PositionOfThumb(const win::SCROLLINFO& info, int32_t thumbOffset, int32_t trackLength, int32_t thumbLength);

class TcvScrollWnd : public TsSkinSurface {
public:
    // Makes an object of class T and hooks it to the window. Without a
    // common data one is made and owned; without a manager the common
    // data's is used; a common data without section gets "EDIT".
    template <typename T, typename... Args>
    static std::unique_ptr<T> Create(HWND window, bool reframe, TsSkinManager* manager = nullptr,
                                     TsCommonData* data = nullptr, Args&&... args)
    {
        auto object = std::make_unique<T>(window, manager, data, std::forward<Args>(args)...);
        object->_Hook(reframe);
        return object;
    }
    // The object attached to a window, if any.
    static TcvScrollWnd* FromWindow(HWND window);

    TcvScrollWnd(HWND window, TsSkinManager* manager, TsCommonData* data);
    virtual ~TcvScrollWnd();
    TcvScrollWnd(const TcvScrollWnd&) = delete;
    TcvScrollWnd& operator=(const TcvScrollWnd&) = delete;

    virtual void RememberColors() {}
    virtual void ReturnColors() {}
    virtual void ApplySkinColors() { fColorsApplied = true; }
    // The object's window procedure.
    virtual win::LRESULT HandleMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

    // Gives the window its old procedure back; the object stays detached.
    void Detach();
    bool Detached() const { return fDetached; }
    HWND Handle() const { return fHandle; }
    TsCommonData& Data() const { return *fData; }
    TsSkinManager* Manager() const { return fData->EffectiveManager(); }
    // A loaded skin and a valid section: the object paints.
    bool Skinned() const;
    // The control of the window, when it belongs to one.
    ui::TWinControl* Control() const;
    TcvScrollBar& Bar(int32_t kind) { return kind ? *fVBar : *fHBar; }
    const TcvScrollBar& Bar(int32_t kind) const { return kind ? *fVBar : *fHBar; }
    bool LeftScrollBar() const { return fLeftScrollBar; }

    // Geometry, in window coordinates.
    Rect WindowBounds() const;
    Rect BarRect(const TcvScrollBar& bar) const;
    ThumbPlace Thumb(const TcvScrollBar& bar) const;
    int32_t PartAt(const TcvScrollBar& bar, Point windowPoint) const;
    // Re-reads both bars and repaints the frame.
    void RefreshBars();
    // Border and bars, now.
    void PaintNonClient();
    // One bar into the context, in window coordinates, over the parent's
    // picture (ParentPicture(), asked once by the caller).
    void PaintBar(gfx::DeviceContext& dc, const TcvScrollBar& bar, const TsParentCacheInfo& parent);

    // The non-client insets the old procedure took for the frame.
    int32_t InsetLeft = 0, InsetTop = 0, InsetRight = 0, InsetBottom = 0;

    // The window as its skin sees it: the whole window rectangle, where its
    // top-left lies in the parent's client area, the parent's picture
    // (command 5) and, over a parent that paints no picture, its colour.
    Size Extent() const override;
    Point OffsetInParent() const override;
    TsParentCacheInfo ParentPicture() const override;
    Color ParentColour() const override;

protected:
    win::LRESULT CallOld(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    // The section over the window rectangle into the common data's cache,
    // highlighted while the window or a child of it has the focus.
    void PrepareBackground();
    void PrepareBackgroundIfStale();
    // The border from the cache: as thick as the insets, or all sides as
    // the left inset for edit-like windows.
    virtual void PaintBorder(gfx::DeviceContext& dc);
    TsControlSkin& Skin() { return *fSkin; }
    virtual bool EdgeLikeBorder() const { return false; }
    // Painting the frame is suspended (while scroll messages go out).
    bool SendingScrollMessages() const { return fSendingScroll; }
    bool fColorsApplied = false;

private:
    void _Hook(bool reframe);
    win::LRESULT _CalcSize(win::WPARAM wParam, win::LPARAM lParam);
    win::LRESULT _HitTest(win::LPARAM lParam);
    bool _MouseMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result);
    void _Press(int32_t barKind, Point windowPoint);
    void _Drag(Point windowPoint);
    void _Release();
    void _RepeatTick();
    void _HotTick();
    void _SendScroll(uint32_t code, int32_t position);
    Point _CursorInWindow() const;
    Point _ScreenToWindow(Point screen) const;
    bool _InParentCorner() const;
    void _PaintCorner(gfx::DeviceContext& dc, const TsParentCacheInfo& parent);

    HWND fHandle;
    win::WNDPROC fOldProc;
    win::WNDPROC fStub;
    std::unique_ptr<TcvScrollBar> fHBar, fVBar;
    LookState _Look() const;

    TsCommonData* fData;
    std::unique_ptr<TsCommonData> fOwnData;
    std::unique_ptr<TsControlSkin> fSkin; // made once the data is known
    bool fLeftScrollBar = false;
    bool fSendingScroll = false;
    bool fStyleChanging = false;
    bool fDetached = false;
    bool fHooked = false;
};

// Answers the skin broadcast, keeps its background cache and repaints its
// frame on size and enable changes.
class TcvBaseWnd : public TcvScrollWnd {
public:
    using TcvScrollWnd::TcvScrollWnd;
    win::LRESULT HandleMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

protected:
    // Skin commands 2, 3, 5, 23; true when consumed.
    bool HandleSkinCommand(uint32_t command, win::LPARAM lParam, win::LRESULT& result);
};

// Edits, memos and other windows with a plain border: the control's colours
// follow the section while skinned.
class TcvEditWnd : public TcvBaseWnd {
public:
    using TcvBaseWnd::TcvBaseWnd;
    void RememberColors() override;
    void ReturnColors() override;
    void ApplySkinColors() override;
    win::LRESULT HandleMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

    // For a window without a control object: its border's colours.
    Color FillColor = gfx::clWindow, OutlineColor = gfx::clBtnShadow;

protected:
    bool EdgeLikeBorder() const override { return true; }
    Color fRememberedColor = 0, fRememberedFontColor = 0;
    bool fRemembered = false;
};

// The drop-down list of a combo box.
class TcvComboListWnd : public TcvEditWnd {
public:
    TcvComboListWnd(HWND window, TsSkinManager* manager, TsCommonData* data, bool simpleStyle = false);
    win::LRESULT HandleMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
    bool SimpleStyle = false;

protected:
    void PaintBorder(gfx::DeviceContext& dc) override;
    bool fListTracking = false;
};

// List views: the header is subclassed and painted from the skin.
class TcvListViewWnd : public TcvEditWnd {
public:
    TcvListViewWnd(HWND window, TsSkinManager* manager, TsCommonData* data);
    ~TcvListViewWnd() override;
    void ReturnColors() override;
    win::LRESULT HandleMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
    HWND Header() const { return fHeader; }
    int32_t PressedSection = -1;
    // The header item under the mouse, shown hot when HighlightHeaders is on (-2 none).
    int32_t HotSection = -2;
    bool HighlightHeaders = false;

private:
    void _HookHeader(HWND header);
    void _UnhookHeader();
    win::LRESULT _HeaderMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    void _PaintHeader(gfx::DeviceContext& dc);
    bool _ReportView() const;
    // The column under x of the header, -1 none.
    int32_t _ColumnAt(int32_t x) const;

    HWND fHeader;
    win::WNDPROC fHeaderOldProc;
    int32_t fLastTrackPos = INT32_MIN; // none sent in this drag yet
};

// Grids: skin colours in the grid's published colour properties.
class TcvGridWnd : public TcvEditWnd {
public:
    using TcvEditWnd::TcvEditWnd;
    void RememberColors() override;
    void ReturnColors() override;
    void ApplySkinColors() override;
    win::LRESULT HandleMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

private:
    struct Remembered {
        ui::TPersistent* Holder;
        const ui::PropInfo* Prop;
        int64_t Value;
    };
    void _Set(ui::TPersistent* holder, const std::string& property, Color colour);
    std::vector<Remembered> fRemembered;
    bool fApplying = false;
};

class TcvGridEhWnd : public TcvGridWnd {
public:
    using TcvGridWnd::TcvGridWnd;
};

class TcvTreeViewWnd : public TcvEditWnd {
public:
    using TcvEditWnd::TcvEditWnd;
    void ReturnColors() override {}
    void ApplySkinColors() override;
    win::LRESULT HandleMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
};

// What a combo box shows: its text, its button and how it looks now.
struct TsComboFace {
    std::string Text;
    const gfx::Bitmap* Picture = nullptr; // before the text; its bottom-left colour is transparent
    Rect Button; // empty: no button
    bool ListStyle = false, Focused = false, Highlighted = false, DroppedDown = false, Enabled = true;
    gfx::FontDescription Font;
    friend bool operator==(const TsComboFace&, const TsComboFace&) = default;
};
// The face of a combo box over a bitmap of its client size: the section's
// background, the text left of the button (selected when a focused
// drop-down list), the "COMBOBTN" button and the "COMBOBOX" arrow.
void PaintComboFace(Bitmap& bmp, const TsCommonData& data, const TsParentCacheInfo& parent, Point offset,
                    const TsComboFace& face);
TsComboFace ComboFaceOf(const ui::TCustomComboBox& combo, Rect button, bool highlighted);

// Combo boxes: the whole control is painted from the skin.
class TcvComboBoxWnd : public TcvEditWnd {
public:
    TcvComboBoxWnd(HWND window, TsSkinManager* manager, TsCommonData* data);
    ~TcvComboBoxWnd() override;
    win::LRESULT HandleMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
    HWND DropDownList() const { return fList; }
    TcvComboListWnd* ListObject() const { return fListObject.get(); }

private:
    void _Paint(gfx::DeviceContext& dc);
    Rect _ButtonRect() const;
    bool DroppedDown() const;
    std::unique_ptr<TsCommonData> fButtonData;
    HWND fList;
    std::unique_ptr<TcvComboListWnd> fListObject;
    bool fHot = false;
};

// Virtual trees: their published text colours follow the section.
class TcvVirtualTreeViewWnd : public TcvEditWnd {
public:
    using TcvEditWnd::TcvEditWnd;
    void RememberColors() override;
    void ReturnColors() override;
    void ApplySkinColors() override;
    win::LRESULT HandleMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

private:
    std::array<int64_t, 3> fTextColours{};
    bool fHaveColours = false;
};

// The client of a form with MDI children: its background from the form's
// "MDIAREA" section; commands 51 and 52 switch its drawing off and on.
class TcvMDIWnd : public TcvBaseWnd {
public:
    TcvMDIWnd(HWND window, TsSkinManager* manager, TsCommonData* data, ui::TCustomForm* form,
              TsCommonData* formData);
    win::LRESULT HandleMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

private:
    ui::TCustomForm* fForm;
    TsCommonData* fFormData;
};

// Attach-or-free for skinned controls: with the skin active and no live
// object, a new one is made on the control's window (re-framed); with the
// skin inactive an existing one is freed.
void AttachEditWnd(std::unique_ptr<TcvScrollWnd>& object, TsCommonData& data, HWND window);
void AttachTreeWnd(std::unique_ptr<TcvScrollWnd>& object, TsCommonData& data, HWND window);

} // namespace vorlin::skin
