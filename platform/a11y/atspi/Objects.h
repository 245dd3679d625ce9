// How the accessible tree's objects are named on the bus, and what each
// offers: a control is /org/a11y/atspi/accessible/N (the application is
// .../root), a table's cell .../tNrRcC and its column header .../tNhC, so
// that a list of 100,000 rows needs no object per row until one is asked.
#pragma once

#include "platform/a11y/Tree.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlin::a11y::atspi {

inline constexpr const char* kAccessiblePath = "/org/a11y/atspi/accessible";
inline constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* kNullPath = "/org/a11y/atspi/null";

struct Target {
    enum class Kind { Object, Cell, Header };
    Kind What = Kind::Object;
    NodeId Node = 0; // the object, or the table of a cell or header
    int32_t Row = -1, Column = -1;
    friend bool operator==(const Target&, const Target&) = default;
};

// The object under kAccessiblePath that a path element names, if any.
std::optional<Target> ParseElement(const std::string& element);
std::string PathOf(const Target& target);
inline std::string PathOf(NodeId node) { return PathOf(Target{Target::Kind::Object, node}); }

// The AT-SPI interfaces an object offers, by their short names
// ("Accessible", "Action", ...), as GetInterfaces reports them.
std::vector<std::string> InterfacesOf(const Node& node, Target::Kind kind);

// AT-SPI's name of a role ("push button").
const char* RoleName(ui::AccessibleRole role);
// AT-SPI's name of a state ("focused"), empty for states it has no event for.
const char* StateName(ui::AccessibleState state);

} // namespace vorlin::a11y::atspi
