// A shared library opened when it is first needed rather than linked: what
// a program links is loaded, relocated and initialised at every start, with
// everything it pulls in, even when the feature that needs it is never used.
#pragma once

#include <dlfcn.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace vorlin::lib {

class SharedLibrary {
public:
    // Opens the first of `names` that loads (sonames, such as
    // "libxml2.so.2"). The library stays loaded for the program's life.
    explicit SharedLibrary(std::initializer_list<const char*> names);

    // Why the library or one of its functions could not be had.
    const std::string& Error() const { return fError; }

    // Points `function` at the library's `name`; false, with Error() set,
    // when it is missing.
    template <typename F>
    bool Resolve(const char* name, F& function)
    {
        function = reinterpret_cast<F>(Symbol(name));
        return function != nullptr;
    }
    void* Symbol(const char* name);

    // Resolve for each (name, function) pair in turn; false at the first
    // that is missing.
    bool ResolveAll() { return true; }
    template <typename F, typename... Rest>
    bool ResolveAll(const char* name, F& function, Rest&&... rest)
    {
        return Resolve(name, function) && ResolveAll(std::forward<Rest>(rest)...);
    }

private:
    void* fHandle = nullptr;
    std::string fError;
};

// A library's table of functions, made once for the program's life: the
// first of `names` is opened and `fill` resolves the table's functions (and
// may start the library), answering whether all is well. Null when the
// library or one of its functions cannot be had; `why`, when given, then
// says why.
template <typename Table, typename Fill>
const Table* LoadOnce(std::initializer_list<const char*> names, Fill fill, std::string* why = nullptr)
{
    static std::string error;
    static const Table* loaded = [&]() -> const Table* {
        static SharedLibrary library(names);
        static Table table;
        if (fill(library, table))
            return &table;
        error = library.Error();
        return nullptr;
    }();
    if (!loaded && why)
        *why = error;
    return loaded;
}

} // namespace vorlin::lib
