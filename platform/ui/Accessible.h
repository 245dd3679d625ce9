// What a control tells assistive technology about itself: its role, its
// name and description, its states. Controls describe themselves here, in
// the numbers of AT-SPI 2 (the desktop's accessibility service); the bridge
// in platform/a11y puts these descriptions on the accessibility bus.
#pragma once

#include <cstdint>
#include <string>

namespace vorlin::ui {

class TControl;

// AT-SPI's role numbers (AtspiRole) for the roles our controls take.
enum class AccessibleRole : uint32_t {
    Invalid = 0,
    Alert = 2,
    CheckBox = 7,
    ColumnHeader = 10,
    ComboBox = 11,
    Dialog = 16,
    Frame = 23,
    Image = 27,
    Label = 29,
    List = 31,
    ListItem = 32,
    Menu = 33,
    MenuBar = 34,
    MenuItem = 35,
    Panel = 39,
    PasswordText = 40,
    PopupMenu = 41,
    PushButton = 43,
    ScrollBar = 48,
    Separator = 50,
    Table = 55,
    TableCell = 56,
    TableColumnHeader = 57,
    Text = 61,
    ToolBar = 63,
    Unknown = 67,
    Window = 69,
    Application = 75,
    Link = 88,
};

// AT-SPI's state numbers (AtspiStateType) for the states our controls have.
enum class AccessibleState : uint32_t {
    Active = 1,
    Checked = 4,
    Editable = 7,
    Enabled = 8,
    Focusable = 11,
    Focused = 12,
    Horizontal = 13,
    Modal = 16,
    MultiLine = 17,
    Selectable = 22,
    Selected = 23,
    Sensitive = 24,
    Showing = 25,
    SingleLine = 26,
    Vertical = 29,
    Visible = 30,
    IsDefault = 39,
    Checkable = 41,
    ReadOnly = 43,
};

// A set of states, as AT-SPI sends it: bit N for state N.
class AccessibleStates {
public:
    void Set(AccessibleState s, bool on = true)
    {
        const uint64_t bit = uint64_t(1) << uint32_t(s);
        fBits = on ? fBits | bit : fBits & ~bit;
    }
    bool Has(AccessibleState s) const { return (fBits >> uint32_t(s)) & 1; }
    uint64_t Bits() const { return fBits; }
    friend bool operator==(const AccessibleStates&, const AccessibleStates&) = default;

private:
    uint64_t fBits = 0;
};

// The name a control has for assistive technology when nothing else names
// it: the short part of its hint ("Search|For search in the base" gives
// "Search").
std::string ShortHint(const std::string& hint);
// The long part of a hint, or the whole hint when it has no short part.
std::string LongHint(const std::string& hint);
// A caption as it reads: "&Yes" reads "Yes", "&&" an ampersand.
std::string WithoutMnemonic(const std::string& caption);

} // namespace vorlin::ui
