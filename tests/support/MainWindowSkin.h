// The main window's skin manager, read from its part of the main window's
// definition (the stored skin "Umbra (internal)" and its settings), for
// tests, demos and benchmarks that paint as the program does. The embedded
// definitions must be registered first.
#pragma once

#include "platform/ui/FormReader.h"
#include "skin/core/sSkinManager.h"

namespace vorlin::skin::support {

inline void ReadMainWindowSkinManager(TsSkinManager& manager)
{
    const std::string_view definition = ui::FindDefinition("frmMain");
    const size_t start = definition.find("  object sSkinManager1: TsSkinManager");
    const size_t end = definition.find("\n  end\n", start);
    std::string text(definition.substr(start, end + 7 - start));
    // Under a name of its own, so that it can sit beside the window's.
    text.replace(text.find("object sSkinManager1"), 20, "object M");
    ui::ReadComponent(manager, text);
}

} // namespace vorlin::skin::support
