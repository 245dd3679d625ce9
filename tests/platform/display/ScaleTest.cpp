// Where the desktop's scale is read from, in order, and what is refused.
#include "platform/display/Scale.h"

#include <gtest/gtest.h>

#include <map>

namespace vorlin::display {
namespace {

TEST(ScaleTest, TheFirstSourceSetDecidesAndBadValuesGiveOne)
{
    // One row per rule, filled by position. An empty Source goes with the default factor of 1,
    // whether nothing was set or a value was refused; Warned tells the two apart.
    struct Case {
        const char* Name;
        // Stands in for the process environment, so the settings of the machine running the test
        // have no influence.
        std::map<std::string, std::string> Environment;
        std::optional<std::string> XftDpi;
        double Factor;
        const char* Source;
        bool Warned;
    } cases[] = {
        {"nothing set", {}, std::nullopt, 1.0, "", false},
        {"Vorlin's own", {{"VORLIN_SCALE", "2"}}, "96", 2.0, "VORLIN_SCALE", false},
        {"a fraction", {{"VORLIN_SCALE", " 1.25 "}}, std::nullopt, 1.25, "VORLIN_SCALE", false},
        {"ours before the rest", {{"VORLIN_SCALE", "1.5"}, {"GDK_SCALE", "2"}, {"QT_SCALE_FACTOR", "3"}}, "192", 1.5,
         "VORLIN_SCALE", false},
        {"empty is unset", {{"VORLIN_SCALE", ""}}, "144", 1.5, "Xft.dpi", false},
        {"the X resource", {{"GDK_SCALE", "2"}}, "144", 1.5, "Xft.dpi", false},
        {"GDK's", {{"GDK_SCALE", "2"}, {"QT_SCALE_FACTOR", "3"}}, std::nullopt, 2.0, "GDK_SCALE", false},
        {"GDK's times its dpi scale", {{"GDK_SCALE", "2"}, {"GDK_DPI_SCALE", "0.75"}}, std::nullopt, 1.5, "GDK_SCALE", false},
        {"a dpi scale alone counts for nothing", {{"GDK_DPI_SCALE", "2"}}, std::nullopt, 1.0, "", false},
        {"Qt's", {{"QT_SCALE_FACTOR", "3"}}, std::nullopt, 3.0, "QT_SCALE_FACTOR", false},
        {"the limits hold", {{"VORLIN_SCALE", "4"}}, std::nullopt, 4.0, "VORLIN_SCALE", false},
        {"too large", {{"VORLIN_SCALE", "5"}, {"GDK_SCALE", "2"}}, std::nullopt, 1.0, "", true},
        {"too small", {{"QT_SCALE_FACTOR", "0.25"}}, std::nullopt, 1.0, "", true},
        {"not a number", {{"VORLIN_SCALE", "2x"}}, std::nullopt, 1.0, "", true},
        {"a comma", {{"VORLIN_SCALE", "1,5"}}, std::nullopt, 1.0, "", true},
        {"infinite", {{"VORLIN_SCALE", "inf"}}, std::nullopt, 1.0, "", true},
        {"a bad dpi", {}, "lots", 1.0, "", true},
        {"a dpi too high", {}, "960", 1.0, "", true},
        {"a bad dpi scale", {{"GDK_SCALE", "2"}, {"GDK_DPI_SCALE", "big"}}, std::nullopt, 1.0, "", true},
    };
    for (const Case& c : cases) {
        // The lookup answers null for a name that is not set and a pointer into the case's own map
        // otherwise, which stays valid throughout the call. An empty string is therefore passed on
        // as such, and ReadScale itself has to treat it as unset.
        const ScaleReading r = ReadScale(
            [&](const char* name) {
                const auto it = c.Environment.find(name);
                return it == c.Environment.end() ? nullptr : it->second.c_str();
            },
            c.XftDpi);
        // Dots per inch count against 96, so 144 gives 1.5 and 960 would give 10, which is
        // refused. A bad value ends the search: with VORLIN_SCALE at 5 and GDK_SCALE at 2 the
        // result is 1, not 2.
        EXPECT_DOUBLE_EQ(r.Factor, c.Factor) << c.Name;
        EXPECT_EQ(r.Source, c.Source) << c.Name;
        EXPECT_EQ(!r.Warning.empty(), c.Warned) << c.Name << ": " << r.Warning;
    }
    // The warning names where the value came from and what it was.
    const ScaleReading r = ReadScale([](const char* n) { return std::string(n) == "QT_SCALE_FACTOR" ? "9" : nullptr; }, {});
    // The lookup answers "9" for this one name, above the accepted limit of 4, and the empty
    // second argument means there is no X resource.
    EXPECT_NE(r.Warning.find("QT_SCALE_FACTOR"), std::string::npos) << r.Warning;
    EXPECT_NE(r.Warning.find("\"9\""), std::string::npos) << r.Warning;
}

} // namespace
} // namespace vorlin::display
