/*
 * Wraps message boxes, path splitting, system metrics and a rectangle test as stateless helpers.
 * AppFolder gets its result by passing the program's own path through FolderOf.
 */
#include "skin/core/sUtils.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/win/Window.h"

#include <filesystem>

namespace vorlin::skin {

// No caption of their own: the box's type names them ("Confirm", "Warning", "Error").
bool AskYesNo(const std::string& text)
{
    return ui::MessageBox(text, "", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
}

void ShowWarning(const std::string& text) { ui::MessageBox(text, "", ui::MB_OK | ui::MB_ICONWARNING); }
void ShowError(const std::string& text) { ui::MessageBox(text, "", ui::MB_OK | ui::MB_ICONERROR); }

std::string FolderOf(const std::string& path)
{
    // Either separator counts, whichever comes last: "/usr/bin/app" gives "/usr/bin/". A bare file
    // name gives an empty text.
    const size_t last = path.find_last_of("\\/");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string AppFolder()
{
    std::error_code error;
    // On Linux this link points to the running executable. The error_code overload reports failure
    // without throwing, and the caller then gets an empty text.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : FolderOf(self.string());
}

int32_t CaptionFontHeight()
{
    const win::NONCLIENTMETRICS metrics = win::GetNonClientMetrics();
    const int32_t h = metrics.lfCaptionFont.Height;
    // A negative font height measures the characters rather than the cell; only the size is
    // wanted, so -12 gives 12.
    return h < 0 ? -h : h;
}

bool RectInside(const gfx::Rect& outer, const gfx::Rect& inner)
{
    auto in = [&](int32_t x, int32_t y) {
        return x >= outer.Left && x <= outer.Right && y >= outer.Top && y <= outer.Bottom;
    };
    return in(inner.Left, inner.Top) && in(inner.Right, inner.Bottom);
}

} // namespace vorlin::skin
