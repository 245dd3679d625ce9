// Telling a server address from a file name, and showing one without its
// password.
#include "platform/db/Database.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace vorlin::db {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

bool IsUri(std::string_view target)
{
    return StartsWithNoCase(target, "postgresql://") || StartsWithNoCase(target, "postgres://");
}

// The keywords libpq takes that a keyword list may begin with.
constexpr std::array<std::string_view, 14> kKeywords{
    "host", "hostaddr", "port", "dbname", "user", "password", "passfile", "service", "sslmode", "connect_timeout",
    "options", "application_name", "target_session_attrs", "sslrootcert"};

// "word = value" pairs of a keyword list: [start, end) of each, for cutting out.
struct Pair {
    size_t Start, End;
    std::string_view Key;
};

std::vector<Pair> KeywordPairs(std::string_view text)
{
    std::vector<Pair> pairs;
    size_t i = 0;
    auto space = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    while (true) {
        space();
        if (i >= text.size())
            break;
        const size_t start = i;
        while (i < text.size() && text[i] != '=' && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const std::string_view key = text.substr(start, i - start);
        space();
        if (i >= text.size() || text[i] != '=')
            return {}; // not a keyword list
        ++i;
        space();
        if (i < text.size() && text[i] == '\'') {
            for (++i; i < text.size() && text[i] != '\''; ++i)
                if (text[i] == '\\')
                    ++i;
            ++i;
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
                i += text[i] == '\\' ? 2 : 1;
        }
        i = std::min(i, text.size());
        pairs.push_back({start, i, key});
    }
    return pairs;
}

} // namespace

bool IsServerAddress(std::string_view target)
{
    if (IsUri(target))
        return true;
    const std::vector<Pair> pairs = KeywordPairs(target);
    if (pairs.empty())
        return false;
    for (std::string_view k : kKeywords)
        if (pairs.front().Key == k)
            return true;
    return false;
}

std::string RedactedAddress(const std::string& target)
{
    std::string out;
    if (IsUri(target)) {
        // postgresql://user:password@host/db?password=...: both left out.
        const size_t authority = target.find("://") + 3;
        const size_t hostEnd = target.find_first_of("/?", authority);
        const size_t at = target.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
        out = target;
        if (at != std::string::npos && at >= authority) {
            const size_t colon = target.find(':', authority);
            if (colon != std::string::npos && colon < at)
                out = target.substr(0, colon) + target.substr(at);
        }
        const size_t query = out.find('?');
        if (query == std::string::npos)
            return out;
        std::string kept;
        size_t i = query + 1;
        while (i <= out.size()) {
            size_t amp = out.find('&', i);
            if (amp == std::string::npos)
                amp = out.size();
            const std::string part = out.substr(i, amp - i);
            if (!StartsWithNoCase(part, "password="))
                kept += (kept.empty() ? "" : "&") + part;
            i = amp + 1;
        }
        return out.substr(0, query) + (kept.empty() ? "" : "?" + kept);
    }
    const std::vector<Pair> pairs = KeywordPairs(target);
    for (const Pair& p : pairs)
        if (p.Key != "password")
            out += (out.empty() ? "" : " ") + target.substr(p.Start, p.End - p.Start);
    return pairs.empty() ? target : out;
}

} // namespace vorlin::db
