// The main window's skinned frame: rendering the whole frame into the frame
// cache (title band, icon, caption, buttons, borders), and a caption button
// turning hot and back (the single-button repaint onto the window).
#include "bench/skin/SkinSession.h"
#include "skin/windows/sSkinProvider.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vorlin;
using namespace vorlin::skin;
using bench::SkinSession;

// A form framed as the main window: 578 x 615, a fixed border, close and minimise.
TsSkinProvider* FramedForm(SkinSession& s)
{
    RegisterSkinProvider();
    auto* form = new ui::TForm(s.application.get());
    ui::ReadComponent(*form, "object f: TForm\n  Left = 100\n  Top = 80\n  Width = 578\n  Height = 615\n"
                             "  BorderStyle = bsSingle\n  BorderIcons = [biSystemMenu, biMinimize]\n"
                             "  Caption = 'Vorlin 0.9'\n  object P: TsSkinProvider\n    SkinData.SkinSection = 'FORM'\n"
                             "  end\nend");
    s.application->AddForm(form);
    form->Show();
    s.application->ProcessMessages();
    return dynamic_cast<TsSkinProvider*>(form->FindComponent("P"));
}

// Everything again: region, the form section over the whole window, title,
// icon, caption, buttons, and the four strips onto the window.
void BM_RebuildMainWindowFrame(benchmark::State& state)
{
    SkinSession s;
    TsSkinProvider* p = FramedForm(s);
    for (auto _ : state)
        p->RebuildFrame();
}
BENCHMARK(BM_RebuildMainWindowFrame)->Unit(benchmark::kMicrosecond);

// A re-render at the same size (activation, caption text): the section's
// kept caption band when it keeps one, then title, icon, buttons, caption.
void BM_RenderMainWindowFrame(benchmark::State& state)
{
    SkinSession s;
    TsSkinProvider* p = FramedForm(s);
    for (auto _ : state) {
        p->InvalidateFrame();
        p->RenderFrame();
    }
}
BENCHMARK(BM_RenderMainWindowFrame)->Unit(benchmark::kMicrosecond);

// One hot change of the close button: its face from the band cache onto the
// frame cache and the window.
void BM_CaptionButtonHotChange(benchmark::State& state)
{
    SkinSession s;
    TsSkinProvider* p = FramedForm(s);
    p->HitTest(win::GetWindowRect(p->Form()->HandleValue()).TopLeft());
    bool hot = false;
    for (auto _ : state) {
        hot = !hot;
        p->SetHot(hot ? win::HTCLOSE : 0);
    }
}
BENCHMARK(BM_CaptionButtonHotChange)->Unit(benchmark::kMicrosecond);

} // namespace
