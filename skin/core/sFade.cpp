/*
 * Fades a control from its old look to its new one by blending two bitmaps over a number of timer
 * steps. Both ways of starting copy the cache as the old look, then send AC_PREPARECACHE so that
 * the cache holds the new one; that order is essential. TsFadeTimer puts each blend on the screen
 * itself unless the control does, while TsAnimTimer keeps it in WorkImage and has the control
 * repaint. When the steps run out, the timers send AC_STOPFADING to the control. ChangePaint
 * chooses between such a fade and a plain repaint.
 */
#include "skin/core/sFade.h"

#include "platform/ui/Forms.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace vorlin::skin {

namespace {

bool Fades(const TsCommonData& data)
{
    const TsGeneralData* s = data.Section();
    return s && s->FadingEnabled;
}

// Tested before the timers touch the control, since a tick can still arrive while the control is
// being destroyed.
bool Gone(const TsCommonData* data)
{
    return !data || !data->OwnerControl || data->OwnerControl->HasState(ui::csDestroying);
}

bool Terminating() { return ui::Application && ui::Application->Terminated(); }

void SendCommand(ui::TControl* control, uint32_t command, win::LPARAM l = 0, uint32_t argument = 0)
{
    control->Perform(SM_CORVCMD, win::WPARAM(CommandWParam(command, argument)), l);
}

// The old look blended towards the cache for a step; unblended when the
// control changed size during the fade. The rounded sum leaves a white
// pixel at 254 even at weight 0, so the last step takes the new look as it is.
Bitmap BlendStep(const Bitmap& from, const Bitmap* cache, int32_t weight)
{
    const bool sameSize = cache && cache->Width() == from.Width() && cache->Height() == from.Height();
    // The weight is the old look's share. At 0 the cache is copied outright; with no cache, or one
    // of another size, the old look comes back unchanged at whatever weight.
    Bitmap work = sameSize && weight == 0 ? *cache : from;
    // Brought to 24 bits before the sum and also when nothing is blended, so each step has the
    // same format.
    if (work.Format() != gfx::PixelFormat::Bpp24)
        work.SetFormat(gfx::PixelFormat::Bpp24);
    if (sameSize && weight != 0)
        SumBitmaps(work, *cache, uint32_t(weight));
    return work;
}

// The control's own pixels on screen: its whole window, or its part of
// the parent's window for a windowless control.
struct ControlDC {
    // Dc stays null when no window handle exists yet or the platform gives no context, so it must
    // be tested before use.
    explicit ControlDC(ui::TControl& control)
    {
        if (auto* w = dynamic_cast<ui::TWinControl*>(&control)) {
            if (w->HandleAllocated())
                Open(w->HandleValue(), true, {});
        } else if (ui::TWinControl* parent = control.Parent(); parent && parent->HandleAllocated()) {
            Open(parent->HandleValue(), false, {control.Left(), control.Top()});
            if (Dc)
                Dc->IntersectClipRect({0, 0, control.Width(), control.Height()});
        }
    }
    ~ControlDC()
    {
        if (!Dc)
            return;
        // Origin and clip are put back before the context is released, in reverse order of Open.
        Dc->RestoreState(Saved);
        win::ReleaseDC(Window, Dc);
    }
    void Open(win::HWND window, bool whole, Point origin)
    {
        Window = window;
        Dc = whole ? win::GetWindowDC(window) : win::GetDC(window);
        if (!Dc)
            return;
        // Saved before the origin moves, so that restoring undoes both the move and the clip set
        // afterwards.
        Saved = Dc->SaveState();
        Dc->OffsetViewportOrigin(origin.X, origin.Y);
    }
    win::HWND Window;
    win::HDC Dc = nullptr;
    int32_t Saved = 0;
};

} // namespace

// The event's number is its bit position: event 2 tests the value 4. The manager's set counts only
// when the control's set includes aeGlobalDef, and it can add events but not take away those the
// control names.
bool EventAnimates(uint32_t controlEvents, MouseEvent event, uint32_t managerEvents)
{
    const uint32_t bit = 1u << int32_t(event);
    return (controlEvents & bit) || ((controlEvents & aeGlobalDef) && (managerEvents & bit));
}

int32_t FadeWeight(int32_t step, int32_t stepCount)
{
    if (stepCount == 0)
        return 0;
    // With 4 steps the weights are 191, 127, 63 and, from -1 clamped, 0. The last step therefore
    // shows exactly the new look.
    return std::clamp(255 - step * 256 / stepCount, 0, 255);
}

// --- TsFadeTimer ---

TsFadeTimer::TsFadeTimer(ui::TComponent* owner) : TTimer(owner)
{
    // Created stopped: StartFade fills in the data, the pictures and the step count before
    // SetDirection lets it run.
    SetEnabled(false);
    SetInterval(kFadeInterval);
    OnTimer = [this](ui::TComponent*) { Tick(); };
}

const ui::ClassInfo& TsFadeTimer::StaticClass()
{
    static const ui::ClassInfo info = ui::ClassBuilder<TsFadeTimer>("TsFadeTimer", &ui::TTimer::StaticClass()).Build();
    return info;
}

// Direction 0 stops the timer but keeps Step, and any other value starts it. A step below 0 would
// end the fade on the first tick, so it is raised to 1.
void TsFadeTimer::SetDirection(int32_t direction)
{
    fDirection = direction;
    if (direction != 0 && Step < 0)
        Step = 1;
    SetEnabled(direction != 0);
}

void TsFadeTimer::Tick()
{
    if (HasState(ui::csDestroying))
        return;
    if (Gone(OwnerData) || Terminating()) {
        SetDirection(0);
        return;
    }
    // A step equal to StepCount is still painted, as it is the one with weight 0. With 4 steps
    // starting at 1, the fifth tick ends the fade.
    if (Step > StepCount || Step < 0) {
        // The control frees this timer in answer; nothing of it may be touched after.
        SendCommand(OwnerData->OwnerControl, AC_STOPFADING);
        return;
    }
    if (fDirection == 1 || fDirection == 2)
        _PaintStep();
}

void TsFadeTimer::_PaintStep()
{
    ui::TControl* control = OwnerData->OwnerControl;
    if (StepCount == 0)
        return;
    // A control disabled in mid fade drops the rest and is invalidated to paint in the ordinary
    // way. The timer object remains until StopFade frees it or StartFade uses it again.
    if (!control->Enabled()) {
        SetEnabled(false);
        StepCount = 0;
        OwnerData->Invalidate();
        return;
    }
    Bitmap work = BlendStep(FromImage, OwnerData->CacheBitmap.get(), FadeWeight(Step, StepCount));
    {
        // The inner block releases the screen context as soon as the step is drawn.
        ControlDC screen(*control);
        // The control is offered the blended picture through LParam, an address good only for this
        // call. Any answer other than 0 means it has dealt with the step.
        if (screen.Dc && control->Perform(SM_CORVCMD, win::WPARAM(CommandWParam(AC_PAINTFADESTEP)),
                                          win::LPARAM(reinterpret_cast<intptr_t>(&work))) == 0) {
            gfx::DeviceContext from(&work);
            screen.Dc->BitBlt(work.Bounds(), from, {0, 0});
        }
    }
    ++Step;
}

void StopFade(TsFadeTimer*& timer, TsCommonData&)
{
    if (!timer || timer->HasState(ui::csDestroying))
        return;
    TsFadeTimer* doomed = timer;
    // The caller's pointer is cleared before the deletion, so a nested call finds no timer and
    // cannot delete it twice.
    timer = nullptr;
    doomed->SetEnabled(false);
    delete doomed;
}

// Leaves an existing timer untouched when the section does not fade. Otherwise that timer is
// reused, its step and direction telling how far the running fade has come.
void StartFade(TsFadeTimer*& timer, TsCommonData& data, bool fast, int32_t direction)
{
    const TsGeneralData* s = data.Section();
    if (!s || !s->FadingEnabled || !data.OwnerControl)
        return;
    if (!timer)
        timer = new TsFadeTimer(data.OwnerControl);
    timer->OwnerData = &data;
    // Must be copied before AC_PREPARECACHE below, or the old and the new look would be the same
    // picture.
    timer->FromImage = data.CacheBitmap ? *data.CacheBitmap : Bitmap();
    timer->SetInterval(kFadeInterval);
    timer->StepCount = s->FadingIterations;
    // A running fade turns back from where it is.
    if (timer->Direction() == 1)
        timer->StepCount = timer->Step;
    else if (timer->Direction() == 2)
        timer->StepCount = s->FadingIterations - timer->Step;
    if (fast)
        timer->StepCount /= 2;
    if (timer->Step >= timer->StepCount || timer->Step <= 0)
        timer->Step = 1;
    SendCommand(data.OwnerControl, AC_PREPARECACHE);
    timer->SetDirection(direction);
}

void ChangePaint(TsFadeTimer*& timer, TsCommonData& data, bool fast, int32_t direction, bool animate)
{
    if (!data.IsSkinned())
        return;
    // BackgroundChanged must still be false, for only then does the cache show the present look
    // and can serve as the picture to fade from. It is set just afterwards, so that the cache
    // counts as stale when the new look is composed.
    if (animate && !SkinChanging() && Fades(data) && data.CacheBitmap && !data.BackgroundChanged) {
        data.BackgroundChanged = true;
        StartFade(timer, data, fast, direction);
        return;
    }
    data.BackgroundChanged = true;
    // A fade still running is ended first, or its next tick would draw an outdated blend over the
    // repaint.
    StopFade(timer, data);
    if (data.OwnerControl)
        data.OwnerControl->Repaint();
}

// --- TsAnimTimer ---

TsAnimTimer::TsAnimTimer() : TTimer(nullptr)
{
    SetEnabled(false);
    OnTimer = [this](ui::TComponent*) { Tick(); };
}

// Without a valid section the count is 0, which means no step is painted.
void TsAnimTimer::Attach(TsCommonData& data)
{
    OwnerData = &data;
    SetInterval(kFadeInterval);
    const TsGeneralData* s = data.Section();
    StepCount = s ? s->FadingIterations : 0;
}

void TsAnimTimer::Tick()
{
    if (HasState(ui::csDestroying) || Gone(OwnerData) || Terminating())
        return;
    if (Step < 0 || Step > StepCount) {
        SendCommand(OwnerData->OwnerControl, AC_STOPFADING);
        return;
    }
    // Busy is set while a step is being repainted. A tick that arrives in between paints nothing
    // but still counts, so the fade drops a picture rather than nesting repaints.
    if (!Busy && StepCount != 0)
        _PaintStep();
    ++Step;
}

void TsAnimTimer::_PaintStep()
{
    ui::TControl* control = OwnerData->OwnerControl;
    Busy = true;
    WorkImage = BlendStep(FromImage, OwnerData->CacheBitmap.get(), FadeWeight(Step, StepCount));
    // The parent lets the control paint over it while the step is shown.
    ui::TWinControl* parent = control->Parent();
    // The overlay names this control only around its repaint and is cleared straight after.
    if (parent)
        SendCommand(parent, AC_SETOVERLAY, win::LPARAM(reinterpret_cast<intptr_t>(control)));
    SendCommand(control, AC_SETUPDATING, 0, 0);
    control->Repaint();
    if (parent)
        SendCommand(parent, AC_SETOVERLAY, 0);
    Busy = false;
}

void StartAnimTimer(std::unique_ptr<TsAnimTimer>& timer, TsCommonData& data, bool fast)
{
    // Read before the old timer is destroyed. Step 3 of 10 has weight 179, and the new fade starts
    // at 10 - 3 = 7 with weight 76, so it takes up about where the other left off.
    const int32_t start = timer ? timer->StepCount - timer->Step : 1;
    timer.reset();
    if (!Fades(data) || !data.OwnerControl)
        return;
    timer = std::make_unique<TsAnimTimer>();
    timer->Attach(data);
    if (fast)
        timer->StepCount /= 2;
    timer->Step = start;
    timer->FromImage = data.CacheBitmap ? *data.CacheBitmap : Bitmap();
    SendCommand(data.OwnerControl, AC_PREPARECACHE);
    timer->SetEnabled(true);
    // Shows the first step at once instead of after one interval.
    timer->Tick();
}

} // namespace vorlin::skin
