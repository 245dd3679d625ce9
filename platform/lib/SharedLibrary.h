// A shared library opened when it is first needed rather than linked: what
// a program links is loaded, relocated and initialised at every start, with
// everything it pulls in, even when the feature that needs it is never used.
#pragma once

#include <dlfcn.h>

#include <initializer_list>
#include <string>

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

private:
    void* fHandle = nullptr;
    std::string fError;
};

} // namespace vorlin::lib
