#include "platform/i18n/Translate.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <libintl.h>
#include <unistd.h>
#include <vector>

namespace vorlin::i18n {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDomain = "vorlin";
std::string gLocaleDir;
bool gStarted = false;

bool HasCatalogue(const fs::path& dir, const std::string& language)
{
    std::error_code error;
    return !language.empty() && fs::is_regular_file(dir / language / "LC_MESSAGES" / "vorlin.mo", error);
}

// "ru_RU.UTF-8@latin" -> "ru_RU"; "C", "POSIX" -> "".
std::string LanguageOfLocale(const std::string& locale)
{
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0)
        return {};
    return locale.substr(0, locale.find_first_of(".@"));
}

std::vector<std::string> Split(const std::string& list)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(':', start), list.size());
        if (end > start)
            parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The languages asked for, most wanted first: LANGUAGE (which gettext
// heeds only under a locale other than C), else the messages locale.
std::vector<std::string> WantedLanguages(const std::string& messagesLocale)
{
    const std::string own = LanguageOfLocale(messagesLocale);
    const char* language = std::getenv("LANGUAGE");
    if (!own.empty() && language && *language)
        return Split(language);
    return own.empty() ? std::vector<std::string>{} : std::vector<std::string>{own};
}

} // namespace

std::string CatalogueFolder(const std::filesystem::path& programFolder)
{
    for (const fs::path& dir : {programFolder / "locale", programFolder.parent_path() / "share" / "locale"})
        if (HasCatalogue(dir, "en"))
            return dir.string();
    return {};
}

void Start(const std::string& localeDir)
{
    // Only the messages follow the user's locale: numbers in definitions,
    // skins and update files are read and written the C way everywhere.
    std::setlocale(LC_MESSAGES, "");
    gLocaleDir = localeDir;
    gStarted = true;
    if (gLocaleDir.empty())
        return; // no catalogues at all: the texts as written
    const char* current = std::setlocale(LC_MESSAGES, nullptr);
    std::vector<std::string> wanted = WantedLanguages(current ? current : "");
    // English closes the list, so that a language without a catalogue (or
    // the C locale) gets English rather than the texts as written. gettext
    // reads LANGUAGE only outside the C locale: there the messages locale
    // becomes C.UTF-8, which has no other effect on messages.
    std::string list;
    for (const std::string& language : wanted)
        list += language + ":";
    list += "en";
    setenv("LANGUAGE", list.c_str(), 1);
    if (LanguageOfLocale(current ? current : "").empty())
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    bindtextdomain(kDomain, gLocaleDir.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

const std::string& LocaleDir() { return gLocaleDir; }

std::string Language()
{
    if (!gStarted || gLocaleDir.empty())
        return "en";
    const fs::path dir = gLocaleDir;
    for (const std::string& wanted : Split(std::getenv("LANGUAGE") ? std::getenv("LANGUAGE") : "")) {
        if (HasCatalogue(dir, wanted))
            return wanted;
        const std::string bare = wanted.substr(0, wanted.find('_'));
        if (HasCatalogue(dir, bare))
            return bare;
    }
    return "en";
}

const char* Tr(const char* text)
{
    // The empty text is the catalogue's header in gettext: it stays empty.
    return gStarted && !gLocaleDir.empty() && text && *text ? dgettext(kDomain, text) : text;
}

std::string Tr(const std::string& text) { return text.empty() ? text : std::string(Tr(text.c_str())); }

const char* TrPlural(const char* one, const char* many, unsigned long count)
{
    if (gStarted && !gLocaleDir.empty())
        return dngettext(kDomain, one, many, count);
    return count == 1 ? one : many;
}

} // namespace vorlin::i18n
