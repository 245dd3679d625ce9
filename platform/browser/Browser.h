// Opening an address in the user's web browser: $BROWSER when it is set,
// else xdg-open, started directly with the address as its one argument
// (never through a shell) and left running on its own.
#pragma once

#include <stdexcept>
#include <string>

namespace vorlin::browser {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program that opens addresses.
std::string BrowserProgram();
// "http://" in front of an address without a scheme.
std::string WithScheme(const std::string& address);
// Starts the browser on the address and returns at once; raises when the
// browser cannot be started.
void Open(const std::string& address);

} // namespace vorlin::browser
