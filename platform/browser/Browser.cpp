/*
 * Turns an address into a list of commands and tries them in order until one starts. The scheme is
 * added first, so every command gets the same completed address. Failure texts are gathered on the
 * way and raised together only when no command is left.
 */
#include "platform/browser/Browser.h"
#include "platform/i18n/Translate.h"

#include "platform/shell/Spawn.h"

#include <cstdlib>

namespace vorlin::browser {

namespace {

// One command of $BROWSER as its argument vector.
std::vector<std::string> CommandFor(const std::string& entry, const std::string& url)
{
    std::vector<std::string> words;
    bool placed = false;
    size_t at = 0;
    while (true) {
        at = entry.find_first_not_of(" \t", at);
        if (at == std::string::npos)
            break;
        const size_t end = std::min(entry.find_first_of(" \t", at), entry.size());
        const std::string word = entry.substr(at, end - at);
        std::string out;
        for (size_t i = 0; i < word.size(); ++i) {
            // The address goes in after the entry was split, so blanks in it cannot make new
            // words. "%%s" gives a literal "%s", as both percent signs are consumed together; a
            // "%" before anything else is copied as it is.
            if (word[i] == '%' && i + 1 < word.size() && (word[i + 1] == 's' || word[i + 1] == '%')) {
                if (word[++i] == 's') {
                    out += url;
                    placed = true;
                } else {
                    out += '%';
                }
            } else {
                out += word[i];
            }
        }
        words.push_back(std::move(out));
        at = end;
    }
    if (!words.empty() && !placed)
        words.push_back(url);
    return words;
}

} // namespace

std::vector<std::vector<std::string>> BrowserCommands(const std::string& url, const char* browserVariable)
{
    std::vector<std::vector<std::string>> commands;
    const std::string list = browserVariable ? browserVariable : "";
    size_t start = 0;
    // For "a:b" start goes 0, 2, 4 and stops past size 3. An empty list or entry yields no words
    // and is skipped.
    while (start <= list.size()) {
        const size_t colon = std::min(list.find(':', start), list.size());
        std::vector<std::string> command = CommandFor(list.substr(start, colon - start), url);
        if (!command.empty())
            commands.push_back(std::move(command));
        start = colon + 1;
    }
    commands.push_back({"xdg-open", url});
    return commands;
}

std::string WithScheme(const std::string& address)
{
    const size_t colon = address.find("://");
    const size_t first = address.find_first_of("/?#");
    if (colon != std::string::npos && (first == std::string::npos || colon < first))
        return address;
    return "http://" + address;
}

void Open(const std::string& address)
{
    const std::string url = WithScheme(address);
    std::string failures;
    for (const std::vector<std::string>& command : BrowserCommands(url, std::getenv("BROWSER"))) {
        const std::string failure = shell::SpawnDetached(command);
        // An empty answer means the command was started.
        if (failure.empty())
            return;
        failures += (failures.empty() ? "" : "; ") + failure;
    }
    throw Error(i18n::Format(i18n::Tr("The browser could not be started (%s)."), failures));
}

} // namespace vorlin::browser
