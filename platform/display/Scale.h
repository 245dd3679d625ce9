// How many device pixels stand for one pixel of a form definition (written
// at 96 pixels per inch): the desktop's scale, read once at start.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vorlin::display {

inline constexpr double kMinScale = 0.5;
inline constexpr double kMaxScale = 4.0;

struct ScaleReading {
    double Factor = 1.0;
    std::string Source;  // what gave the factor ("" for the default)
    std::string Warning; // a source that was set but could not be used
};

// The first source that is set decides, in this order: VORLIN_SCALE, the X
// resource Xft.dpi (dpi / 96), GDK_SCALE (times GDK_DPI_SCALE when set),
// QT_SCALE_FACTOR; else 1. A value that is no number, or a factor outside
// 0.5-4, gives 1 and a warning naming where it came from.
ScaleReading ReadScale(const std::function<const char*(const char*)>& environment,
                       const std::optional<std::string>& xftDpi);

// The X server's resource string (the desktop's settings, as xrdb leaves
// them in the first screen's RESOURCE_MANAGER property) of the display of
// that name (DISPLAY's value), read over a short connection of its own:
// XCB's, a third of the time an Xlib display takes to open.
std::optional<std::string> XResourcesOfDisplay(const std::string& displayName);
// The value of Xft.dpi in such a string, matched as Xlib's resource
// manager matches it.
std::optional<std::string> XftDpiIn(const std::optional<std::string>& resources);
// Both: the X resource Xft.dpi of the display DISPLAY names, when there is one.
std::optional<std::string> XftDpiResource();

} // namespace vorlin::display
