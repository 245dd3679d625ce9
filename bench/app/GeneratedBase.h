// A receiver base of generated names for the benchmarks: a few hundred
// makers with a few hundred models each, Latin and some Cyrillic, made once
// per run with the program's own schema.
#pragma once

#include "platform/db/Database.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace vorlin::bench {

inline void MakeGeneratedBase(const std::filesystem::path& path, int count)
{
    std::ifstream schema(VORLIN_SCHEMA);
    std::stringstream text;
    text << schema.rdbuf();
    std::filesystem::remove(path);
    db::Connection c;
    c.Open(path.string(), db::OpenMode::Create);
    c.Execute(text.str());
    const char* latin[] = {"or", "bi", "tex", "sky", "va", "ne", "nord", "sat", "tel", "vi", "on", "as", "tra",
                           "beam", "po", "la", "rix", "ze", "no", "ka", "vex", "lu", "mi", "stra", "to", "he"};
    const char* cyrillic[] = {"га", "лак", "ти", "ка", "ор", "би", "та", "зе", "нит", "эф", "ир", "ко", "ме"};
    const char* series[] = {"HD", "S", "X", "Mini", "Pro", "Combo", "CI", "T2", "Twin", "Ultra"};
    std::mt19937 random(42);
    auto pick = [&](auto& list) { return std::string(list[random() % std::size(list)]); };
    std::vector<std::string> makers;
    for (int i = 0; i < 400; ++i) {
        bool cyr = i % 5 == 0;
        std::string m;
        for (int k = 0; k < 3; ++k)
            m += cyr ? pick(cyrillic) : pick(latin);
        m[0] = char(std::toupper(uint8_t(m[0]))); // Latin only; Cyrillic makers stay lower case
        makers.push_back(m);
    }
    makers[1] = "Orbitex"; // a known maker for the prefixes the benchmarks type
    c.Execute("BEGIN");
    db::Query insert(&c);
    insert.SetSql("INSERT INTO vorlins (reciever_name, reciever_codes) VALUES (:n, :c)");
    for (int i = 0; i < count; ++i) {
        insert.SetParam("n", makers[random() % makers.size()] + " " + pick(series) + "-" + std::to_string(random() % 10000));
        insert.SetParam("c", "Installation menu: " + std::to_string(random() % 10000) + "\nFactory reset: 9999");
        insert.Execute();
    }
    c.Execute("COMMIT");
}

} // namespace vorlin::bench
