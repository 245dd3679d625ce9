// The bus names of the tree's objects: every name made is read back as the
// same object, and names of no object (or of numbers out of range) are not.
#include "platform/a11y/atspi/Objects.h"

#include <gtest/gtest.h>

namespace vorlin::a11y::atspi {
namespace {

using Kind = Target::Kind;

TEST(AtspiObjectsTest, PathsReadBackAsTheirObject)
{
    // The id 4000000000 lies above 2147483647, so reading ids as signed 32-bit numbers would break
    // the round trip. A header target has row -1, which must come back from parsing too.
    const Target targets[] = {
        {Kind::Object, kApplicationId},
        {Kind::Object, 2},
        {Kind::Object, 4000000000u},
        {Kind::Cell, 7, 0, 0},
        {Kind::Cell, 7, 99999, 2},
        {Kind::Header, 7, -1, 1},
    };
    const std::string prefix = std::string(kAccessiblePath) + "/";
    for (const Target& target : targets) {
        const std::string path = PathOf(target);
        // The prefix has to match at position 0; the assert ends the test before substr cuts a
        // path that lacks it.
        ASSERT_EQ(path.rfind(prefix, 0), 0u) << path;
        EXPECT_EQ(ParseElement(path.substr(prefix.size())), target) << path;
    }
    // The application has a fixed path, which the loop above also requires to lie under the
    // prefix.
    EXPECT_EQ(PathOf(kApplicationId), kRootPath);
}

TEST(AtspiObjectsTest, ElementsOfNoObjectAreRefused)
{
    // Near misses of accepted names: a row without a column, a negative index, trailing letters,
    // and 99999999999, which does not fit in 32 bits.
    for (const char* element : {"", "0", "1", "-3", "12x", "x12", "t", "t1r0c0", "t5r-1c0", "t5r0", "t5r0c",
                                "t5h", "t5h-1", "t5r0c0x", "t5r99999999999c0", "99999999999", "root2"})
        EXPECT_FALSE(ParseElement(element)) << element;
}

TEST(AtspiObjectsTest, ObjectsOfferTheInterfacesOfWhatTheyAre)
{
    Node button;
    button.Role = ui::AccessibleRole::PushButton;
    button.Action = "press";
    Node edit;
    edit.Role = ui::AccessibleRole::Text;
    Node table;
    table.Role = ui::AccessibleRole::Table;
    Node label;
    label.Role = ui::AccessibleRole::Label;
    using List = std::vector<std::string>;
    // The lists compare element by element, so the order of the interfaces counts as well.
    EXPECT_EQ(InterfacesOf(button, Kind::Object), (List{"Accessible", "Component", "Action"}));
    EXPECT_EQ(InterfacesOf(edit, Kind::Object), (List{"Accessible", "Component", "Text", "EditableText"}));
    EXPECT_EQ(InterfacesOf(table, Kind::Object), (List{"Accessible", "Component", "Selection", "Table"}));
    EXPECT_EQ(InterfacesOf(label, Kind::Object), (List{"Accessible", "Component"}));
    // The kind outweighs the role: the table node that offers Selection and Table as an object
    // offers neither as a cell.
    EXPECT_EQ(InterfacesOf(table, Kind::Cell), (List{"Accessible", "Component", "Action"}));
}

} // namespace
} // namespace vorlin::a11y::atspi
