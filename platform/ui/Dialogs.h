// Message boxes: modal, with a caption, a text, an icon and buttons.
#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Controls.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlin::ui {

// Buttons and icons (classic values) and the answers.
inline constexpr uint32_t MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                          MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5;
inline constexpr uint32_t MB_ICONSTOP = 0x10, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
                          MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

enum class MessageIcon { None, Error, Question, Warning, Information };

struct MessageBoxRequest {
    std::string Caption;
    std::string Text;
    MessageIcon Icon = MessageIcon::None;
    std::vector<int> Buttons; // IDOK, IDYES, ... in the order shown
};

// Shows a modal box and answers the button pressed (IDCANCEL when closed).
int MessageBox(const std::string& text, const std::string& caption, uint32_t flags);

// Another look for the boxes (the skinned one while a skin is in force):
// answers the button pressed, or nothing to leave the box to the plain one.
using MessageBoxPresenter = std::function<std::optional<int>(const MessageBoxRequest&)>;
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

// The box's icon, drawn in plain shapes at a point in a square of the
// size: a red disc with a cross, a yellow triangle with "!", blue discs
// with "i" or "?".
void DrawMessageIcon(gfx::DeviceContext& dc, MessageIcon icon, gfx::Point at, int32_t size);
// The caption of a box that has none of its own, named by its kind
// ("Warning", "Error", "Information", "Confirm"; the program's title).
std::string DefaultMessageCaption(MessageIcon icon);

// A box's icon as a control: 32 pixels at the screen's scale, an image
// named by its kind ("Warning", "Question"...) for assistive technology.
class TMessageIcon : public TGraphicControl {
public:
    TMessageIcon(TComponent* owner, MessageIcon icon);
    AccessibleRole Role() const override { return AccessibleRole::Image; }

protected:
    void Paint() override;

private:
    MessageIcon fIcon;
};
// The standard caption of a button ("&Yes" for IDYES).
const char* MessageButtonCaption(int id);

// Tests see every box here and choose the answer instead of a person.
// An empty hook gives the boxes back to the screen.
void SetMessageBoxHook(std::function<int(const MessageBoxRequest&)> hook);

} // namespace vorlin::ui
