// A team on one server base: eight desks searching in a loop (a keystroke:
// the search statement for a prefix of one to three letters, its rows read)
// while two desks apply updates of 10,000 added receivers each. Reports the
// searches per second, the median and 99th-percentile keystroke, and that
// every added receiver is there. The server is the benchmark's own.
#include "GeneratedBase.h"
#include "app/Import.h"
#include "app/ReceiverBase.h"
#include "app/Updates.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/PostgresServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

using namespace vorlin;
using Clock = std::chrono::steady_clock;

// Builds a base of 100,000 receivers in a temporary folder, migrates it to a new database on the
// server, then runs every desk as a thread with its own connection. The searchers start first and
// loop until appliersLeft reaches zero, so they keep searching for as long as updates are being
// applied. Each searcher appends only to its own latency list, and the lists are merged after the
// joins, so they need no lock. The exit code is 0 only when the final count matches.
int main()
{
    constexpr int kSearchers = 8, kAppliers = 2, kAdded = 10000, kReceivers = 100000;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vorlin-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    bench::MakeGeneratedBase(folder / "db.mdb", kReceivers);
    vorlin::testing::PostgresServer server;
    const std::string address = server.Address(server.NewDatabase());
    app::MigrateBase((folder / "db.mdb").string(), address);
    std::filesystem::remove_all(folder);

    std::atomic<int> appliersLeft{kAppliers};
    std::vector<std::vector<double>> latencies(kSearchers);
    std::vector<std::thread> threads;
    for (int s = 0; s < kSearchers; ++s)
        threads.emplace_back([&, s] {
            db::Connection base;
            const app::NameOrder order = app::OpenReceiverBase(base, address);
            std::mt19937 random{unsigned(s)};
            const std::string letters = "abcdefghijklmnopqrstuvwxyz";
            db::Query q(&base);
            while (appliersLeft > 0) {
                std::string prefix;
                for (int n = 1 + int(random() % 3); n > 0; --n)
                    prefix += letters[random() % letters.size()];
                // The clock starts after the prefix is made, so a latency covers building the
                // statement, running it, reading its rows and closing the query.
                const auto start = Clock::now();
                const app::Statement statement = app::SearchStatement(prefix, order);
                q.SetSql(statement.Sql);
                app::SetParams(q, statement);
                for (q.Open(); !q.Eof(); q.Next())
                    ;
                q.Close();
                latencies[size_t(s)].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        });
    const auto start = Clock::now();
    for (int a = 0; a < kAppliers; ++a)
        threads.emplace_back([&, a] {
            std::string document = "<update_list>";
            // The applier's number is part of the name, so the two desks add distinct receivers,
            // such as "load 0 7" and "load 1 7".
            for (int i = 0; i < kAdded; ++i)
                document += "<rec id='0' op='add'><reciever>load " + std::to_string(a) + " " + std::to_string(i)
                            + "</reciever><code>c</code></rec>";
            document += "</update_list>";
            db::Connection base;
            app::OpenReceiverBase(base, address);
            db::Query q(&base);
            app::RunRecords(xml::Document::Parse(document), q, [](const std::string&) { return true; });
            // Counted down only once the records have been run. When the second applier brings it
            // to zero, each searcher finishes the search in hand and leaves its loop; without this
            // the joins below would wait for ever.
            --appliersLeft;
        });
    for (std::thread& t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    // Sorting turns the percentiles into index lookups: with 5,000 searches the median is at index
    // 2500 and the 99th percentile at index 4950.
    std::sort(all.begin(), all.end());
    db::Connection base;
    app::OpenReceiverBase(base, address);
    db::Query count(&base);
    count.SetSql("SELECT count(*) AS n FROM vorlins WHERE reciever_name LIKE 'load %'");
    count.Open();
    std::printf("%d searching desks, %d applying %d receivers each, over %.1f s: %.0f searches per second, "
                "keystroke median %.2f ms, 99th percentile %.2f ms; %s of %d added receivers there\n",
                kSearchers, kAppliers, kAdded, seconds, double(all.size()) / seconds, all[all.size() / 2],
                all[all.size() * 99 / 100], std::string(count.FieldText("n")).c_str(), kAppliers * kAdded);
    return std::string(count.FieldText("n")) == std::to_string(kAppliers * kAdded) ? 0 : 1;
}
