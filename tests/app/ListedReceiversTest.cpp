#include "app/ListedReceivers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vorlin::app::ListedReceivers;

namespace {

struct Receiver {
    std::string Id, Name;
};

void Fill(ListedReceivers& listed, const std::vector<Receiver>& rows)
{
    listed.Clear();
    for (const Receiver& r : rows)
        listed.Add(r.Id, r.Name);
}

void ExpectListed(const ListedReceivers& listed, const std::vector<Receiver>& rows, const char* what)
{
    ASSERT_EQ(listed.Count(), int(rows.size())) << what;
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(listed.Id(int(i)), rows[i].Id) << what << ", row " << i;
        ASSERT_EQ(listed.Name(int(i)), rows[i].Name) << what << ", row " << i;
    }
}

} // namespace

// Every row reads back as it was added, in its order: empty texts, Cyrillic,
// texts too long for a row's lengths, and enough rows to fill many blocks
// (rows ending on and just past a block's end); a second, smaller search
// refills the kept blocks.
TEST(ListedReceivers, EveryRowReadsBackInItsOrder)
{
    std::vector<Receiver> many;
    for (int i = 0; i < 60000; ++i)
        many.push_back({std::to_string(i + 1), "Galaxy " + std::string(size_t(i % 23), 'x') + "-" + std::to_string(i)});
    const struct {
        const char* what;
        std::vector<Receiver> rows;
    } cases[] = {
        {"nothing", {}},
        {"empty texts", {{"", ""}, {"7", ""}, {"", "Орбита"}}},
        {"Cyrillic", {{"1", "Галактика Мини-101"}, {"2", "Зенит ЦТВ-200"}}},
        {"too long for a row", {{"1", "a"}, {"2", std::string(65535, 'n')}, {std::string(70000, '9'), "b"}, {"4", "c"}}},
        {"the longest rows, a block holding four", {{"1", std::string(65534, 'k')}, {"2", std::string(65534, 'l')},
                                                   {"3", std::string(65534, 'm')}, {"4", std::string(65534, 'n')},
                                                   {"5", std::string(65534, 'o')}, {"6", "after"}}},
        {"many blocks", many},
        {"again, fewer", {{"5", "Orbitex HD-1"}, {"6", "Orbitex S-2"}}},
    };
    ListedReceivers listed;
    for (const auto& c : cases) {
        Fill(listed, c.rows);
        ExpectListed(listed, c.rows, c.what);
    }
}
