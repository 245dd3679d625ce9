/*
 * Fades a window from its old look to its new one by painting blended frames in a temporary window
 * placed over it. AnimateSkinChange takes both looks as bitmaps, AnimationWeights gives the share
 * of the old look for each frame, and BlendAnimationFrame writes the mix into one shared bitmap.
 * The output window's paint handler reads that bitmap through a pointer stored as a window
 * property, so the bitmap must outlive the window. It all runs on the calling thread, which sleeps
 * between frames and returns when the fade is over.
 */
#include "skin/core/sAnimation.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vorlin::skin {

namespace {

constexpr const char* kOutputClass = "TOutputWindow";

// The animation window shows the frame it is given and erases nothing.
void RegisterOutputWindow()
{
    if (win::IsClassRegistered(kOutputClass))
        return;
    win::WNDCLASS cls;
    cls.lpszClassName = kOutputClass;
    cls.hbrBackground = gfx::kNoColor;
    cls.lpfnWndProc = win::MakeWindowProc([](win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
        if (msg == win::WM_PAINT) {
            win::PAINTSTRUCT ps;
            win::HDC dc = win::BeginPaint(h, ps);
            // The frame belongs to AnimateSkinChange; a window without the property gets a plain
            // fill instead.
            if (auto* frame = reinterpret_cast<const Bitmap*>(win::GetProp(h, "cvFrame")); frame && dc)
                dc->DrawBitmap({0, 0}, *frame);
            else if (dc)
                dc->FillRect(dc->ClipBox(), 0x800080);
            win::EndPaint(h, ps);
            return 0;
        }
        // Reporting the background as erased keeps it from being cleared between frames, which
        // would flicker.
        if (msg == win::WM_ERASEBKGND)
            return 1;
        return win::DefWindowProc(h, msg, w, l);
    });
    win::RegisterClass(cls);
}

} // namespace

void BlendAnimationFrame(Bitmap& out, const Bitmap& older, const Bitmap& newer, int32_t weight)
{
    const int32_t w = std::min({out.Width(), older.Width(), newer.Width()});
    const int32_t h = std::min({out.Height(), older.Height(), newer.Height()});
    // Other formats leave out untouched, since the loop below counts three bytes per pixel.
    if (out.Format() != gfx::PixelFormat::Bpp24 || older.Format() != gfx::PixelFormat::Bpp24
        || newer.Format() != gfx::PixelFormat::Bpp24)
        return;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* o = out.Row(y);
        const uint8_t* a = older.Row(y);
        const uint8_t* n = newer.Row(y);
        for (int32_t i = 0; i < w * 3; ++i)
            o[i] = uint8_t(std::clamp(n[i] + (a[i] - n[i]) * weight / 256, 0, 255));
    }
}

std::vector<int32_t> AnimationWeights(int32_t time)
{
    std::vector<int32_t> weights;
    // From 0 to 7 the count n would be 0 and the division for step would fail.
    if (time <= 7)
        return weights;
    // For 100 ms n is 12 and step 21, giving 13 weights from 255 down to 3.
    const int32_t n = time / 8, step = 255 / n;
    for (int32_t i = 0; i <= n; ++i)
        weights.push_back(255 - i * step);
    return weights;
}

void AnimateSkinChange(win::HWND form, int32_t time)
{
    if (!win::IsWindow(form))
        return;
    win::SendMessage(form, win::WM_SETREDRAW, 0, 0);
    const gfx::Rect place = win::GetWindowRect(form);
    Bitmap older = win::CaptureWindow(form);
    older.SetFormat(gfx::PixelFormat::Bpp24);
    // The new look, painted off screen with every visible child.
    Bitmap newer(place.Width(), place.Height());
    {
        gfx::DeviceContext dc(&newer);
        win::SendMessage(form, win::WM_PRINT, reinterpret_cast<win::WPARAM>(&dc),
                         win::LPARAM(win::PRF_NONCLIENT | win::PRF_CLIENT | win::PRF_CHILDREN | win::PRF_ERASEBKGND));
    }
    RegisterOutputWindow();
    // A child form's output window shares its parent, so its position has to be in the parent's
    // client coordinates; a top-level one uses screen coordinates.
    const win::HWND parent = (win::GetWindowLong(form, win::GWL_STYLE) & win::WS_CHILD) ? win::GetParent(form) : win::HWND{};
    const gfx::Point origin = parent ? win::ScreenToClient(parent, place.TopLeft()) : place.TopLeft();
    const gfx::Rect at = gfx::Rect::FromSize(origin.X, origin.Y, place.Width(), place.Height());
    const bool topmost = win::GetWindowLong(form, win::GWL_EXSTYLE) & win::WS_EX_TOPMOST;
    const win::HWND output =
        win::CreateWindowEx(topmost ? win::WS_EX_TOPMOST : 0, kOutputClass, "cvOutputWindow",
                            parent ? win::WS_CHILD : win::WS_POPUP, at.Left, at.Top, at.Width(), at.Height(), parent);
    Bitmap frame = older;
    win::SetProp(output, "cvFrame", reinterpret_cast<intptr_t>(&frame));
    // The form's shape (a skinned frame's rounded corners) stays during the fade.
    if (std::optional<gfx::Region> shape = win::GetWindowRgn(form))
        win::SetWindowRgn(output, std::move(shape), false);
    win::ShowWindow(output, win::SW_SHOWNOACTIVATE);
    // UpdateWindow paints at once, so a frame is drawn before the next blend overwrites the shared
    // bitmap.
    auto show = [&] {
        win::InvalidateRect(output, nullptr, false);
        win::UpdateWindow(output);
        win::PresentAll();
    };
    const std::vector<int32_t> weights = AnimationWeights(time);
    for (size_t i = 0; i < weights.size(); ++i) {
        BlendAnimationFrame(frame, older, newer, weights[i]);
        show();
        if (i + 1 < weights.size())
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    // The last weight can be above 0, and a short time gives no weights at all, so the new look is
    // put up whole here.
    frame = newer;
    show();
    win::ShowWindow(output, win::SW_HIDE);
    win::DestroyWindow(output);
    win::SendMessage(form, win::WM_SETREDRAW, 1, 0);
}

} // namespace vorlin::skin
