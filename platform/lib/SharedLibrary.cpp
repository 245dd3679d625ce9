/*
 * Wraps dlopen and dlsym and turns a failure into the text that Error() returns.
 */
#include "platform/lib/SharedLibrary.h"

namespace vorlin::lib {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        // RTLD_NOW binds the library's functions here, so one with unmet dependencies fails now,
        // not at a later call.
        if ((fHandle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)))
            return;
        const char* why = ::dlerror();
        fError = why ? why : std::string(name) + " could not be loaded";
    }
}

void* SharedLibrary::Symbol(const char* name)
{
    if (!fHandle)
        return nullptr;
    void* symbol = ::dlsym(fHandle, name);
    if (!symbol)
        fError = std::string(name) + " is missing from the library";
    return symbol;
}

} // namespace vorlin::lib
