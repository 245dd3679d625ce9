// The user's language: texts are looked up in the program's gettext
// catalogue ("vorlin"). The catalogue is chosen as every GNU program
// chooses it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); a language without a
// catalogue gets the English one, so a text never shows in the language
// its author happened to write it in.
//
// Texts are marked where they are written: Tr("Open") for a text,
// TrPlural("%d file", "%d files", n) for a counted one, TrNoop("...") for a
// text kept in a table and translated where it is shown. scripts/i18n
// extracts these keywords.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace vorlin::i18n {

// The folder of a program's catalogues: locale/ beside it (as the build
// tree and the tests' copies have them), else ../share/locale from it (as
// installed); empty when neither holds the English catalogue.
std::string CatalogueFolder(const std::filesystem::path& programFolder);

// Picks the language (from the messages locale only) and binds the
// catalogues of localeDir (LANG/LC_MESSAGES/vorlin.mo); call once at start,
// before any text is shown. Without a folder the texts stay as written.
void Start(const std::string& localeDir);

// The folder whose LANG/LC_MESSAGES/vorlin.mo files are used; empty before Start.
const std::string& LocaleDir();
// The language whose catalogue is in use ("en", "ru").
std::string Language();

const char* Tr(const char* text);
std::string Tr(const std::string& text);
const char* TrPlural(const char* one, const char* many, unsigned long count);
constexpr const char* TrNoop(const char* text) { return text; }

namespace detail {
inline const char* FormatArg(const std::string& s) { return s.c_str(); }
template <typename T>
T FormatArg(T value)
{
    return value;
}
} // namespace detail

// printf's formatting of a translated pattern: Format(Tr("Cannot open %s: %s"),
// path, reason). Texts go in as std::string; a translation may reorder its
// arguments (%2$s ... %1$s), and msgfmt --check holds it to the same ones.
template <typename... Args>
std::string Format(const char* pattern, const Args&... args)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    const int length = std::snprintf(nullptr, 0, pattern, detail::FormatArg(args)...);
    if (length <= 0)
        return {};
    std::string out(size_t(length), '\0');
    std::snprintf(out.data(), out.size() + 1, pattern, detail::FormatArg(args)...);
#pragma GCC diagnostic pop
    return out;
}

} // namespace vorlin::i18n
