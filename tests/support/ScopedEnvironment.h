// Environment variables set (or unset) for one scope and given back after.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace vorlin::testing {

// Lends variables to one scope: Set records a name's earlier state, then changes the process
// environment, and the destructor puts back what was recorded. Overlapping instances must end in
// reverse order.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : fSaved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    // nullopt unsets the variable.
    void Set(const std::string& name, const std::optional<std::string>& value)
    {
        // After Set("A", "1") and Set("A", "2"), the map still holds A's state from before both.
        if (!fSaved.count(name)) {
            const char* old = std::getenv(name.c_str());
            fSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> fSaved;
};

} // namespace vorlin::testing
