// TsMessageForm: the message box in the skin's look: a form with the skin
// provider (section "DIALOG"), an icon drawn here, the text in a skinned
// label and skinned buttons in one row, laid out by the average character
// size of the message font. While a skin is in force every message box of
// the program is one of these.
#pragma once

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#include <optional>

namespace vorlin::skin {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// The buttons, as bits, in the order they stand in the row.
enum TMsgDlgBtn : uint32_t {
    mbYes = 1 << 0, mbNo = 1 << 1, mbOK = 1 << 2, mbCancel = 1 << 3, mbAbort = 1 << 4, mbRetry = 1 << 5,
    mbIgnore = 1 << 6, mbAll = 1 << 7, mbNoToAll = 1 << 8, mbYesToAll = 1 << 9, mbHelp = 1 << 10
};
inline constexpr ui::TModalResult mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

class TsMessageForm : public ui::TForm {
public:
    explicit TsMessageForm(ui::TComponent* owner) : ui::TForm(owner) {}
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    // A message box is an alert, named by its caption; its text is its label's.
    ui::AccessibleRole Role() const override { return ui::AccessibleRole::Alert; }
    int32_t HelpContext = 0;
};

// The box, built and placed but not shown. An empty caption becomes the
// type's ("Warning", "Error", "Information", "Confirm"; the program's title
// for a custom message).
TsMessageForm* CreateMessageDialog(const std::string& caption, const std::string& text, TMsgDlgType type,
                                   uint32_t buttons);
// Shows the box modally (centred, or at a point) and answers the result of
// the button pressed.
int sMessageDlgPos(const std::string& caption, const std::string& text, TMsgDlgType type, uint32_t buttons,
                   int32_t helpContext, std::optional<gfx::Point> at = std::nullopt);

// From now on the program's message boxes are skinned while the default
// skin manager's skin is in force.
void InstallSkinnedMessageBoxes();

} // namespace vorlin::skin
