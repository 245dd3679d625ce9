/*
 * Translates between the last element of an object path and a Target, and supplies the interface,
 * role and state names that describe an object. ParseElement and PathOf share one grammar: `root`
 * for the application, a bare number for a node, `t12r4c0` for a cell and `t12h3` for a header.
 * Cells and headers are thus addressed through their table's node id and their position.
 * InterfacesOf then picks the interfaces from the target's kind first and, for plain objects, from
 * the node's role and action. Nothing here keeps state between calls.
 */
#include "platform/a11y/atspi/Objects.h"

#include <charconv>

namespace vorlin::a11y::atspi {

namespace {

using ui::AccessibleRole;

// Reads a decimal number at `at`, moving past it.
bool Number(const std::string& text, size_t& at, int64_t& value)
{
    // When `at` equals the text's length this gives an empty range, which from_chars reports as an
    // error, so callers need no bounds check of their own.
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    // from_chars stops at the first character that is not a digit, so a number can be followed by
    // a letter: in `t12r4c0` with `at` at 1 it reads 12 and stops at the `r`. It ignores the
    // locale, skips no spaces and takes a minus sign but no plus, so callers must do their own
    // range checks.
    const auto [end, error] = std::from_chars(first, last, value);
    // Covers both text without digits and a number too large for 64 bits. `at` has not moved yet,
    // so a failed read leaves the position as it was.
    if (error != std::errc() || end == first)
        return false;
    // Turns the end pointer back into an index, so the next Expect or Number continues right after
    // the last digit.
    at = size_t(end - text.data());
    return true;
}

// Consumes one given character. On a mismatch or at the end of the text `at` stays put, which lets
// ParseElement test for `h` and then for `r` at the same position.
bool Expect(const std::string& text, size_t& at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

// Guards the narrowing to int32_t for rows and columns: with `low` at 0, 2147483647 passes, while
// 2147483648 and -1 are refused. The test must come before the cast, since afterwards an oversized
// value could no longer be told apart.
bool Fits(int64_t value, int64_t low) { return value >= low && value <= INT32_MAX; }

} // namespace

// Takes only the last path element, without the leading path, and returns nullopt unless the whole
// of it fits one of the known forms. It checks syntax and number ranges only; whether the node,
// row or column exists is left to the caller.
std::optional<Target> ParseElement(const std::string& element)
{
    // Has to come first, because `root` does not start with `t` and would otherwise be tried as a
    // number and refused.
    if (element == "root")
        return Target{Target::Kind::Object, kApplicationId};
    size_t at = 0;
    int64_t node = 0, first = 0, second = 0;
    // Anything without a leading `t` can only be a plain node id. An empty element skips this
    // branch and is refused by the Expect for `t` below.
    if (!element.empty() && element[0] != 't') {
        // Reaching the end of the text rules out trailing characters, so `12x` is refused. The id
        // must lie above kApplicationId, which leaves `root` as the one spelling of the
        // application. Because the number is held in 64 bits, 4294967296 is refused here instead
        // of wrapping to 0 in a 32-bit id.
        if (Number(element, at, node) && at == element.size() && node > kApplicationId && node <= UINT32_MAX)
            return Target{Target::Kind::Object, NodeId(node)};
        return std::nullopt;
    }
    // Reads the table's node id under the same limits as a plain id. Afterwards `at` stands on the
    // letter that tells a header from a cell.
    if (!Expect(element, at, 't') || !Number(element, at, node) || node <= kApplicationId || node > UINT32_MAX)
        return std::nullopt;
    // Once the `h` is consumed the element can only be a header, so a bad column ends the parse
    // instead of falling through to the cell form.
    if (Expect(element, at, 'h')) {
        // A header belongs to no row, so Row is set to -1: `t12h3` gives node 12, row -1, column
        // 3.
        if (Number(element, at, first) && at == element.size() && Fits(first, 0))
            return Target{Target::Kind::Header, NodeId(node), -1, int32_t(first)};
        return std::nullopt;
    }
    // The operands must stay in this order, since each one moves `at` for the next. For `t12r4c0`
    // they consume `r`, 4, `c` and 0, giving row 4 and column 0; `t12r4` fails at the missing `c`.
    if (Expect(element, at, 'r') && Number(element, at, first) && Expect(element, at, 'c')
        && Number(element, at, second) && at == element.size() && Fits(first, 0) && Fits(second, 0))
        return Target{Target::Kind::Cell, NodeId(node), int32_t(first), int32_t(second)};
    return std::nullopt;
}

// Builds the full object path whose last element ParseElement reads back. A change to the letters
// or their order here must be made there too, or paths handed out to clients would no longer
// resolve.
std::string PathOf(const Target& target)
{
    const std::string base = std::string(kAccessiblePath) + "/";
    switch (target.What) {
    case Target::Kind::Object:
        // The application gets its fixed path rather than a numbered one, because ParseElement
        // refuses its id in numeric form.
        return target.Node == kApplicationId ? kRootPath : base + std::to_string(target.Node);
    case Target::Kind::Cell:
        return base + "t" + std::to_string(target.Node) + "r" + std::to_string(target.Row) + "c"
               + std::to_string(target.Column);
    // Row is left out, matching the -1 that ParseElement stores for headers.
    case Target::Kind::Header:
        return base + "t" + std::to_string(target.Node) + "h" + std::to_string(target.Column);
    }
    // Reached only if `What` holds a value outside the three kinds; the null path then stands for
    // no object.
    return kNullPath;
}

// Returns names without the `org.a11y.atspi.` prefix, so a caller that needs full D-Bus names must
// add it. Accessible comes first in every result.
std::vector<std::string> InterfacesOf(const Node& node, Target::Kind kind)
{
    // The kind is tested before the role, so for cells and headers `node` is not read at all.
    // Cells offer Action unconditionally, unlike plain objects.
    if (kind == Target::Kind::Cell)
        return {"Accessible", "Component", "Action"};
    if (kind == Target::Kind::Header)
        return {"Accessible", "Component"};
    // Returns early so that the application does not get Component, which would promise a position
    // and size.
    if (node.Role == AccessibleRole::Application)
        return {"Accessible", "Application"};
    std::vector<std::string> interfaces{"Accessible", "Component"};
    // Offered only when the node names an action, so clients see no Action interface on purely
    // passive objects.
    if (!node.Action.empty())
        interfaces.push_back("Action");
    // Decided by role alone: the node's states are not consulted, and password fields get the same
    // two interfaces as ordinary text.
    if (node.Role == AccessibleRole::Text || node.Role == AccessibleRole::PasswordText) {
        interfaces.push_back("Text");
        interfaces.push_back("EditableText");
    }
    // A table offers Selection, which works by child index, beside Table, which works by row and
    // column.
    if (node.Role == AccessibleRole::Table) {
        interfaces.push_back("Selection");
        interfaces.push_back("Table");
    }
    if (node.Role == AccessibleRole::ScrollBar)
        interfaces.push_back("Value");
    return interfaces;
}

// Returns string literals, which live as long as the program and must not be freed. The wording is
// what assistive technology sees, with words separated by spaces, so it is not free to be
// restyled.
const char* RoleName(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::Invalid: return "invalid";
    case AccessibleRole::Alert: return "alert";
    case AccessibleRole::CheckBox: return "check box";
    case AccessibleRole::ColumnHeader: return "column header";
    case AccessibleRole::ComboBox: return "combo box";
    case AccessibleRole::Dialog: return "dialog";
    case AccessibleRole::Frame: return "frame";
    case AccessibleRole::Image: return "image";
    case AccessibleRole::Label: return "label";
    case AccessibleRole::List: return "list";
    case AccessibleRole::ListItem: return "list item";
    case AccessibleRole::Menu: return "menu";
    case AccessibleRole::MenuBar: return "menu bar";
    case AccessibleRole::MenuItem: return "menu item";
    case AccessibleRole::Panel: return "panel";
    case AccessibleRole::PasswordText: return "password text";
    case AccessibleRole::PopupMenu: return "popup menu";
    case AccessibleRole::PushButton: return "push button";
    case AccessibleRole::ScrollBar: return "scroll bar";
    case AccessibleRole::Separator: return "separator";
    case AccessibleRole::Table: return "table";
    case AccessibleRole::TableCell: return "table cell";
    case AccessibleRole::TableColumnHeader: return "table column header";
    case AccessibleRole::Text: return "text";
    case AccessibleRole::ToolBar: return "tool bar";
    case AccessibleRole::Unknown: return "unknown";
    case AccessibleRole::Window: return "window";
    case AccessibleRole::Application: return "application";
    case AccessibleRole::Link: return "link";
    }
    // The switch has no default label, so a compiler that checks enum switches can point out a
    // newly added role. A value without a case ends up here.
    return "unknown";
}

// Works like RoleName, but names of several words are joined by hyphens, as in `multi-line` and
// `read-only`.
const char* StateName(ui::AccessibleState state)
{
    using ui::AccessibleState;
    switch (state) {
    case AccessibleState::Active: return "active";
    case AccessibleState::Checked: return "checked";
    case AccessibleState::Editable: return "editable";
    case AccessibleState::Enabled: return "enabled";
    case AccessibleState::Focusable: return "focusable";
    case AccessibleState::Focused: return "focused";
    case AccessibleState::Horizontal: return "horizontal";
    case AccessibleState::Vertical: return "vertical";
    case AccessibleState::Modal: return "modal";
    case AccessibleState::MultiLine: return "multi-line";
    case AccessibleState::Selectable: return "selectable";
    case AccessibleState::Selected: return "selected";
    case AccessibleState::Sensitive: return "sensitive";
    case AccessibleState::Showing: return "showing";
    case AccessibleState::SingleLine: return "single-line";
    case AccessibleState::Visible: return "visible";
    case AccessibleState::IsDefault: return "is-default";
    case AccessibleState::Checkable: return "checkable";
    case AccessibleState::ReadOnly: return "read-only";
    }
    // Unlike RoleName, which falls back to a real name, a state without a case yields empty text,
    // so a caller can tell that there is no name to report.
    return "";
}

} // namespace vorlin::a11y::atspi
