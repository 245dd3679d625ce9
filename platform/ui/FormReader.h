// Form definitions: a text format of our own, read into a component tree.
//
//   object frmMain: TfrmMain
//     Caption = 'Vorlin 0.9'
//     Font.Name = 'MS Sans Serif'
//     BorderIcons = [biSystemMenu, biMinimize]
//     OnShow = FormShow
//     object btnAdd: TButton
//       Caption = 'Add'
//     end
//   end
//
// Values: numbers (decimal or $hex), strings ('it''s', #13#10 character
// codes, joined with +), identifiers (True/False, enumeration and colour
// names, component names, method names), sets [a, b], string lists
// ('a' 'b'), bytes { hex } and collections < item ... end >.
#pragma once

#include "platform/ui/Component.h"

#include <string_view>

namespace vorlin::ui {

// The string properties whose texts are the user's to read (captions,
// hints, dialog titles, file filters): the reader gives them in the user's
// language, from the catalogue, as it reads them. scripts/i18n extracts the
// same properties.
bool IsTranslatable(std::string_view property);

// Raised for a broken definition: the message names the line and what was expected.
class FormReadError : public Exception {
public:
    FormReadError(int line, const std::string& what)
        : Exception("Form definition, line " + std::to_string(line) + ": " + what), fLine(line)
    {
    }
    int Line() const { return fLine; }

private:
    int fLine;
};

// Reads a definition into an existing root component (a form) whose class
// is the definition's root class or one of its ancestors. Children are
// created by their registered class names and owned by the root;
// properties are set in declared order while loading; references and
// events are bound after reading; then every component is told Loaded.
void ReadComponent(TComponent& root, std::string_view definition);

// Definitions embedded in the program, by name (see resources/). A static
// definition's text lives as long as the program and is not copied (the
// main window's is half a megabyte, read once at start).
void RegisterDefinition(const std::string& name, std::string_view text);
void RegisterStaticDefinition(const std::string& name, std::string_view text);
std::string_view FindDefinition(const std::string& name);

} // namespace vorlin::ui
