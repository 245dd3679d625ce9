// Forms (top-level windows made of controls) and the application object.
#pragma once

#include "platform/ui/Controls.h"

namespace vorlin::ui {

class TMainMenu;

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum BorderIcon : uint32_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                              mrNo = 7;

using TCloseEvent = std::function<void(TComponent* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TComponent* sender, bool& canClose)>;

class TSizeConstraints : public TPersistent {
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    int32_t MinWidth() const { return fMinWidth; }
    void SetMinWidth(int32_t v) { fMinWidth = v; }
    int32_t MinHeight() const { return fMinHeight; }
    void SetMinHeight(int32_t v) { fMinHeight = v; }
    int32_t MaxWidth() const { return fMaxWidth; }
    void SetMaxWidth(int32_t v) { fMaxWidth = v; }
    int32_t MaxHeight() const { return fMaxHeight; }
    void SetMaxHeight(int32_t v) { fMaxHeight = v; }

private:
    int32_t fMinWidth = 0, fMinHeight = 0, fMaxWidth = 0, fMaxHeight = 0;
};

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    AccessibleRole Role() const override;
    AccessibleStates States() const override;

    TBorderStyle BorderStyle() const { return fBorderStyle; }
    void SetBorderStyle(TBorderStyle s);
    uint32_t BorderIcons() const { return fBorderIcons; }
    void SetBorderIcons(uint32_t icons);
    TPosition Position() const { return fPosition; }
    void SetPosition(TPosition p) { fPosition = p; }
    bool KeyPreview() const { return fKeyPreview; }
    void SetKeyPreview(bool v) { fKeyPreview = v; }
    // Its definition is taken at the display's scale (true unless it says not).
    bool Scaled() const { return fScaled; }
    void SetScaled(bool v) { fScaled = v; }
    bool ScaledOnReading() const override { return fScaled; }
    void ChangeScale(double scale) override;
    void SetClientWidth(int32_t w);
    void SetClientHeight(int32_t h);
    int32_t GetClientWidth() const { return ClientWidth(); }
    int32_t GetClientHeight() const { return ClientHeight(); }
    TWindowState WindowState() const;
    void SetWindowState(TWindowState s);
    bool AutoScroll() const { return fAutoScroll; }
    void SetAutoScroll(bool v);
    // With AutoScroll, scroll bars appear when the controls reach past the
    // client area, and scrolling moves the controls.
    void UpdateScrollRange();
    gfx::Point ScrollPosition() const { return fScrollPos; }
    void ScrollTo(gfx::Point position);
    TSizeConstraints* Constraints() const { return fConstraints.get(); }
    // The menu bar under the caption, if any.
    TMainMenu* Menu() const { return fMenu; }
    // The menu bar's item shown open (-1 none).
    int HotMenuItem() const { return fHotMenu; }
    void SetMenu(TMainMenu* menu);
    TWinControl* ActiveControl() const { return fActiveControl; }
    void SetActiveControl(TWinControl* control);
    // The focus came to a control of the form: it becomes the active one,
    // and every control of the form is told (CM_FOCUSCHANGED, the control in LParam).
    void SetActiveControlQuietly(TWinControl* control);
    TCanvas& Canvas() { return fCanvas; }

    bool Showing() const override;
    gfx::Rect ClientRect() const override;
    void Show();
    void Close();
    TModalResult ShowModal();
    TModalResult ModalResult() const { return fModalResult; }
    void SetModalResult(TModalResult r) { fModalResult = r; }
    // Frees the form once the messages already queued have been handled.
    void Release();
    // Moves the focus to the next control in tab order.
    void SelectNext(TWinControl* current, bool forward);
    // Centres on the work area (desktop) or the whole screen.
    void CentreOn(const gfx::Rect& area);

    TNotifyEvent OnShow;
    TNotifyEvent OnCreate;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(CreateParamsInfo& params) override;
    void PaintWindow(gfx::DeviceContext* dc) override;
    void Loaded() override;
    void Notification(TComponent* component, Operation operation) override;
    virtual bool CloseQuery();

private:
    void _ShowNow();
    // Where the Position property puts the window when it is shown.
    void _PlaceByPosition();
    // The form a window of poMainFormCenter or poOwnerFormCenter is centred
    // on: a shown owner form, else the shown main form; null for the screen.
    TCustomForm* _CentringForm() const;
    void _Scroll(int32_t bar, uint32_t request, int32_t thumb);
    bool _Broadcast(TWinControl& container, TMessage& m);

    TBorderStyle fBorderStyle = TBorderStyle::bsSizeable;
    uint32_t fBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition fPosition = TPosition::poDesigned;
    bool fKeyPreview = false;
    bool fScaled = true;
    bool fAutoScroll = false;
    gfx::Point fScrollPos;
    bool fUpdatingScroll = false;
    TWindowState fWindowState = TWindowState::wsNormal;
    std::unique_ptr<TSizeConstraints> fConstraints;
    TWinControl* fActiveControl = nullptr;
    TMainMenu* fMenu = nullptr;
    int fHotMenu = -1;
    gfx::Rect _MenuBar() const; // window coordinates
    void _PaintMenuBar();
    TModalResult fModalResult = mrNone;
    bool fModal = false;
    TCanvas fCanvas;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
};

using TExceptionEvent = std::function<void(TComponent* sender, const std::exception& error)>;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner = nullptr);
    ~TApplication() override;

    // Keeps the command line; the first argument is ParamStr(1).
    void Initialize(std::vector<std::string> arguments);
    int ParamCount() const { return int(fArguments.size()) - 1; }
    std::string ParamStr(int index) const;

    const std::string& Title() const { return fTitle; }
    void SetTitle(const std::string& title);
    TCustomForm* MainForm() const { return fMainForm; }
    // The first form added becomes the main form. Forms are owned by the
    // application (created with it as their owner) or by whoever made them.
    void AddForm(TCustomForm* form);
    bool Terminated() const { return fTerminated; }
    // The main form is being freed: the application ends with it.
    void ForgetMainForm()
    {
        fMainForm = nullptr;
        Terminate();
    }

    // Shows the main form and handles messages until it closes.
    void Run();
    // Handles one message, waiting for it; false when there will be none.
    bool HandleMessage();
    void ProcessMessages();
    void Terminate();
    void Minimize();
    // The application-level error handler: a stop box captioned with the title.
    void HandleException(const std::exception& error);

    TExceptionEvent OnException;

    // Hooks see the main form's messages first; one answering true has
    // handled the message. Unhooking takes the number hooking gave.
    using TWindowHook = std::function<bool(TMessage& m)>;
    int HookMainWindow(TWindowHook hook);
    void UnhookMainWindow(int id);
    bool RunMainWindowHooks(TMessage& m);

private:
    std::vector<std::pair<int, TWindowHook>> fMainWindowHooks;
    int fNextHook = 1;
    std::vector<std::string> fArguments;
    std::string fTitle;
    TCustomForm* fMainForm = nullptr;
    bool fTerminated = false;
};

// The one application object (none before it is created).
extern TApplication* Application;
// Routes an error that escaped an event handler to the application.
void HandleApplicationException(const std::exception& error);

} // namespace vorlin::ui
