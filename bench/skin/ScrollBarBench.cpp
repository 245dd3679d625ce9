// A thumb drag on a skinned bar: one mouse move, from the event to the
// presented pixels on the headless display.
#include "bench/skin/SkinSession.h"
#include "platform/ui/ListView.h"
#include "skin/controls/sListView.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vorlin;
using namespace vorlin::skin;
using bench::SkinSession;

// The main window's receiver list in size and kind: 100,000 owner-data rows.
template <typename List>
List* ReceiverList(SkinSession& s)
{
    auto* list = s.Add<List>({16, 120, 561, 297});
    list->SetViewStyle(ui::TViewStyle::vsReport);
    list->Columns()->Add()->SetCaption("Receiver");
    (*list->Columns())[0]->SetWidth(500);
    list->SetOwnerData(true);
    list->OnData = [](ui::TComponent*, ui::TListItem* item) { item->Caption = "Receiver " + std::to_string(item->Index); };
    list->SetItemCount(100000);
    return list;
}

// Drags the thumb of the object's vertical bar up and down by a few pixels.
void Drag(benchmark::State& state, SkinSession& s, TcvScrollWnd& object)
{
    auto& screen = static_cast<display::HeadlessDisplay&>(win::CurrentDisplay());
    const Rect bar = object.BarRect(object.Bar(1));
    const ThumbPlace thumb = object.Thumb(object.Bar(1));
    const Point origin = win::GetWindowRect(object.Handle()).TopLeft();
    const Point grab{origin.X + bar.Left + bar.Width() / 2, origin.Y + bar.Top + thumb.Start + thumb.Length / 2};
    auto mouse = [&](display::EventKind kind, Point at) {
        display::Event e;
        e.Kind = kind;
        e.Position = at;
        screen.Inject(e);
        s.application->ProcessMessages();
        win::PresentAll();
    };
    mouse(display::EventKind::MouseMove, grab);
    mouse(display::EventKind::MouseDown, grab);
    int32_t step = 0;
    for (auto _ : state)
        mouse(display::EventKind::MouseMove, {grab.X, grab.Y + (++step % 2 ? 9 : 0)});
    mouse(display::EventKind::MouseUp, grab);
}

// The bar alone: the window under it ignores the scroll messages.
void BM_DragThumbBarOnly(benchmark::State& state)
{
    SkinSession s;
    win::WNDCLASS cls;
    cls.lpszClassName = "BenchPlain";
    cls.lpfnWndProc = win::MakeWindowProc(&win::DefWindowProc);
    win::RegisterClass(cls);
    win::HWND h = win::CreateWindowEx(0, "BenchPlain", "", win::WS_CHILD | win::WS_VISIBLE | win::WS_BORDER | win::WS_VSCROLL,
                                      16, 120, 545, 177, s.window->HandleValue());
    win::SCROLLINFO si;
    si.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS;
    si.nMax = 999;
    si.nPage = 10;
    win::SetScrollInfo(h, win::SB_VERT, si, false);
    auto object = TcvScrollWnd::Create<TcvEditWnd>(h, true, s.manager.get());
    Drag(state, s, *object);
}
BENCHMARK(BM_DragThumbBarOnly)->Unit(benchmark::kMicrosecond);

// The receiver list of the main window's size with 100,000 receivers: the
// bar and the list that follows the thumb.
void BM_DragThumbReceiverList(benchmark::State& state)
{
    SkinSession s;
    auto* list = ReceiverList<ui::TListView>(s);
    s.application->ProcessMessages();
    auto object = TcvScrollWnd::Create<TcvListViewWnd>(list->HandleValue(), true, s.manager.get());
    s.application->ProcessMessages();
    Drag(state, s, *object);
}
BENCHMARK(BM_DragThumbReceiverList)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The main window's receiver list as a skinned list of 100,000 owner-data
// rows scrolled by one page (Page Down, then Page Up): key event to the
// presented list with its header and bars.
void BM_PageSkinnedReceiverList(benchmark::State& state)
{
    SkinSession s;
    auto* list = ReceiverList<TsListView>(s);
    list->SetItemIndex(50000);
    s.application->ProcessMessages();
    list->SetFocus();
    s.application->ProcessMessages();
    auto& screen = static_cast<display::HeadlessDisplay&>(win::CurrentDisplay());
    bool down = true;
    for (auto _ : state) {
        display::Event e;
        e.Kind = display::EventKind::KeyDown;
        e.Key = down ? display::VK_NEXT : display::VK_PRIOR;
        down = !down;
        screen.Inject(e);
        s.application->ProcessMessages();
        win::PresentAll();
    }
    if (win::GetScrollPos(list->HandleValue(), win::SB_VERT) < 40000)
        state.SkipWithError("the list did not follow the selection");
}
BENCHMARK(BM_PageSkinnedReceiverList)->Unit(benchmark::kMicrosecond);

} // namespace
