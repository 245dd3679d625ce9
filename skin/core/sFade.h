// Fading between a control's normal and highlighted looks: the old look
// (a copy of the cache) is blended into the new one over a few 10 ms steps.
#pragma once

#include "platform/ui/StdCtrls.h"
#include "skin/core/sCommonData.h"

namespace vorlin::skin {

// The mouse events a control animates (its AnimatEvents).
enum TcvAnimatEvent : uint32_t { aeMouseEnter = 1, aeMouseLeave = 2, aeMouseDown = 4, aeMouseUp = 8, aeGlobalDef = 16 };
inline constexpr uint32_t kDefaultAnimatEvents = aeGlobalDef;
// The mouse events that change a control's look, in the order of the bits above.
enum class MouseEvent : int32_t { Enter = 0, Leave = 1, Down = 2, Up = 3 };
// Whether the event fades: in the control's set, or, with aeGlobalDef
// there, in the manager's button events.
bool EventAnimates(uint32_t controlEvents, MouseEvent event, uint32_t managerEvents = ButtonEffectEvents());

// The share of the old look at a step: 255 - step * 256 div count, in 0..255.
int32_t FadeWeight(int32_t step, int32_t stepCount);

inline constexpr uint32_t kFadeInterval = 10;

// Paints each intermediate image straight onto the control's window.
class TsFadeTimer : public ui::TTimer {
public:
    explicit TsFadeTimer(ui::TComponent* owner);
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    // 0 stops; 1 or 2 runs a fade (the timer runs exactly while not 0).
    void SetDirection(int32_t direction);
    int32_t Direction() const { return fDirection; }
    void Tick();

    TsCommonData* OwnerData = nullptr;
    Bitmap FromImage;
    int32_t StepCount = 0;
    int32_t Step = 1;

private:
    void _PaintStep();
    int32_t fDirection = 0;
};

// The entry controls call whenever their look changes: a fade when the
// section fades and the control has a look to fade from, else a repaint.
void ChangePaint(TsFadeTimer*& timer, TsCommonData& data, bool fast, int32_t direction, bool animate);
void StartFade(TsFadeTimer*& timer, TsCommonData& data, bool fast, int32_t direction);
void StopFade(TsFadeTimer*& timer, TsCommonData& data);

// Lets the control paint each intermediate image itself (WorkImage).
class TsAnimTimer : public ui::TTimer {
public:
    TsAnimTimer();
    void Attach(TsCommonData& data);
    void Tick();

    TsCommonData* OwnerData = nullptr;
    Bitmap FromImage;
    Bitmap WorkImage;
    bool Busy = false;
    int32_t StepCount = 0;
    int32_t Step = 0;

private:
    void _PaintStep();
};

// Starts a control's animation towards its new look, turning back from
// where a running one is; the first step is painted at once.
void StartAnimTimer(std::unique_ptr<TsAnimTimer>& timer, TsCommonData& data, bool fast);

} // namespace vorlin::skin
