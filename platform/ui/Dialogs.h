// Message boxes: modal, with a caption, a text, an icon and buttons.
#pragma once

#include <cstdint>
#include <functional>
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

// Tests see every box here and choose the answer instead of a person.
// An empty hook gives the boxes back to the screen.
void SetMessageBoxHook(std::function<int(const MessageBoxRequest&)> hook);

} // namespace vorlin::ui
