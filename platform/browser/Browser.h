// Opening an address in the user's web browser. $BROWSER, when set, is a
// colon-separated list of commands tried in order until one starts; a
// command's words are its argument vector (never a shell), "%s" in a word
// is replaced by the address and "%%" by "%", and a command without "%s"
// gets the address as its last argument. xdg-open comes last.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace vorlin::browser {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The argument vectors to try for the address, in order, from a $BROWSER
// value (null or empty when unset).
std::vector<std::vector<std::string>> BrowserCommands(const std::string& url, const char* browserVariable);
// "http://" in front of an address without a scheme.
std::string WithScheme(const std::string& address);
// Starts the first browser that can be started on the address and returns
// at once; raises when none can.
void Open(const std::string& address);

} // namespace vorlin::browser
