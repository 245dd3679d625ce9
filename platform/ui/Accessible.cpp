// Every control class's role, name and states for assistive technology, in
// one place, so that the rules can be read side by side.
#include "platform/ui/Accessible.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StdCtrls.h"

namespace vorlin::ui {

// A hint may hold two texts, as in "Save|Saves the file". Without a bar, find gives npos and
// substr returns the whole hint.
std::string ShortHint(const std::string& hint) { return hint.substr(0, hint.find('|')); }

std::string LongHint(const std::string& hint)
{
    const size_t bar = hint.find('|');
    // Without a bar the long text equals the short one, which is why AccessibleDescription
    // compares before it answers.
    return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

// "&Save" becomes "Save" and "Save && close" becomes "Save & close": the character after an "&" is
// taken as it is, even another "&". An "&" at the very end has nothing to mark and stays.
std::string WithoutMnemonic(const std::string& caption)
{
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

namespace {

// Roles whose caption is what the control is called; for the others (an
// edit, a list) the caption is what they hold.
bool CaptionNames(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::PushButton:
    case AccessibleRole::CheckBox:
    case AccessibleRole::Panel:
    case AccessibleRole::Label:
    case AccessibleRole::Frame:
    case AccessibleRole::Dialog:
    case AccessibleRole::Alert:
    case AccessibleRole::Window: return true;
    default: return false;
    }
}

// The label of the form whose FocusControl this is.
const TLabel* LabelFor(const TControl& control)
{
    const TCustomForm* form = control.GetParentForm();
    if (!form)
        return nullptr;
    // The first label that points at the control wins. The labels searched are the components of
    // the form, so a control outside a form has none.
    for (const TComponent* c : form->Components())
        if (const auto* label = dynamic_cast<const TLabel*>(c); label && label->FocusControl() == &control)
            return label;
    return nullptr;
}

// A group box the control stands alone in (beside labels and pictures).
const TGroupBox* LoneGroup(const TControl& control)
{
    // Only the direct parent counts. A control on a panel inside the group box is not named by the
    // group.
    const auto* group = dynamic_cast<const TGroupBox*>(control.Parent());
    if (!group)
        return nullptr;
    for (const TControl* sibling : group->Controls()) {
        const AccessibleRole role = sibling->Role();
        // A second edit or button ends the search, as the group's caption would then name two
        // controls alike. Siblings count whether visible or not.
        if (sibling != &control && role != AccessibleRole::Label && role != AccessibleRole::Image)
            return nullptr;
    }
    return group;
}

// What every control has: enabled and sensitive when it and its parents
// are, visible and showing.
AccessibleStates CommonStates(const TControl& control)
{
    AccessibleStates s;
    bool enabled = true;
    // One disabled parent is enough to disable the control for assistive technology, even if its
    // own flag is set.
    for (const TControl* c = &control; c; c = c->Parent())
        enabled = enabled && c->Enabled();
    s.Set(AccessibleState::Enabled, enabled);
    s.Set(AccessibleState::Sensitive, enabled);
    s.Set(AccessibleState::Visible, control.Visible());
    s.Set(AccessibleState::Showing, control.Showing());
    if (const auto* windowed = dynamic_cast<const TWinControl*>(&control)) {
        // Only windowed controls get the focus states. A form counts as focusable even without a
        // tab stop.
        s.Set(AccessibleState::Focusable, windowed->TabStop() || dynamic_cast<const TCustomForm*>(&control));
        s.Set(AccessibleState::Focused, windowed->Focused());
    }
    return s;
}

} // namespace

// --- every control ---

AccessibleRole TControl::Role() const { return AccessibleRole::Unknown; }

// Tries the sources from the most to the least specific and takes the first that gives something:
// the name set by the program, the control's caption, its label, the short hint, the group box.
// Role is virtual, so a class that changes its role also changes whether its caption counts.
std::string TControl::AccessibleName() const
{
    if (!fAccessibleName.empty())
        return fAccessibleName;
    if (CaptionNames(Role()) && !Caption().empty())
        return WithoutMnemonic(Caption());
    if (const TLabel* label = LabelFor(*this); label && !label->Caption().empty())
        return WithoutMnemonic(label->Caption());
    if (const std::string hint = ShortHint(Hint()); !hint.empty())
        return hint;
    if (const TGroupBox* group = LoneGroup(*this))
        return WithoutMnemonic(group->Caption());
    return {};
}

std::string TControl::AccessibleDescription() const
{
    const std::string description = LongHint(Hint());
    // Keeps the same text from being given twice: a control named by its plain hint gets no
    // description. A button "Save" with the hint "Save|Saves the file" is described as "Saves the
    // file".
    return description == AccessibleName() ? std::string() : description;
}

AccessibleStates TControl::States() const { return CommonStates(*this); }

// A control that answers clicks (a link picture) is pressed.
std::string TControl::AccessibleAction() const { return OnClick ? "press" : ""; }

void TControl::DoAccessibleAction()
{
    // A request to a disabled control is dropped silently.
    if (Enabled())
        Click();
}

// --- classes ---

AccessibleRole TLabel::Role() const { return AccessibleRole::Label; }
// As a panel, the group box is named by its own caption.
AccessibleRole TGroupBox::Role() const { return AccessibleRole::Panel; }
// LoneGroup passes over this role, so a picture beside a lone control does not cost that control
// its name.
AccessibleRole TImage::Role() const { return AccessibleRole::Image; }
AccessibleRole TCustomListView::Role() const { return AccessibleRole::Table; }
AccessibleRole TCustomComboBox::Role() const { return AccessibleRole::ComboBox; }

AccessibleRole TButton::Role() const { return AccessibleRole::PushButton; }

AccessibleStates TButton::States() const
{
    AccessibleStates s = CommonStates(*this);
    s.Set(AccessibleState::IsDefault, Default());
    return s;
}

AccessibleRole TSpeedButton::Role() const { return AccessibleRole::PushButton; }

AccessibleStates TSpeedButton::States() const
{
    AccessibleStates s = CommonStates(*this);
    // Only a button with a group index is shown as one that can stay down.
    s.Set(AccessibleState::Checkable, GroupIndex() != 0);
    s.Set(AccessibleState::Checked, Down());
    return s;
}

AccessibleRole TCheckBox::Role() const { return AccessibleRole::CheckBox; }

AccessibleStates TCheckBox::States() const
{
    AccessibleStates s = CommonStates(*this);
    s.Set(AccessibleState::Checkable);
    s.Set(AccessibleState::Checked, Checked());
    return s;
}

AccessibleRole TCustomEdit::Role() const
{
    // Any password character at all makes it a password field; the role follows the property each
    // time it is asked.
    return PasswordChar().empty() ? AccessibleRole::Text : AccessibleRole::PasswordText;
}

AccessibleStates TCustomEdit::States() const
{
    AccessibleStates s = CommonStates(*this);
    // Editable and ReadOnly are set from the same property, so exactly one of them holds.
    s.Set(AccessibleState::Editable, !ReadOnly());
    s.Set(AccessibleState::ReadOnly, ReadOnly());
    s.Set(AccessibleState::SingleLine);
    return s;
}

AccessibleStates TCustomMemo::States() const
{
    // Builds on the edit's states to keep the read-only rule, and so has to take back SingleLine;
    // otherwise a memo would claim both kinds of line.
    AccessibleStates s = TCustomEdit::States();
    s.Set(AccessibleState::SingleLine, false);
    s.Set(AccessibleState::MultiLine);
    return s;
}

// Worked out on each call, so a form shown modally is a dialog for just as long as fModal is set.
// Its caption names it in either role.
AccessibleRole TCustomForm::Role() const
{
    // A box of its own (a dialog border, or shown modally) is a dialog; the
    // program's windows are frames.
    if (fModal || BorderStyle() == TBorderStyle::bsDialog || BorderStyle() == TBorderStyle::bsToolWindow
        || BorderStyle() == TBorderStyle::bsSizeToolWin)
        return AccessibleRole::Dialog;
    return AccessibleRole::Frame;
}

AccessibleStates TCustomForm::States() const
{
    AccessibleStates s = CommonStates(*this);
    s.Set(AccessibleState::Modal, fModal);
    // The handle is compared only once it exists, so a form without a window is reported as not
    // active.
    s.Set(AccessibleState::Active, HandleAllocated() && win::GetActiveWindow() == HandleValue());
    return s;
}

} // namespace vorlin::ui
