/*
 * Works out one scale factor from text settings, taken from environment variables through a
 * caller-supplied lookup and from the X server's resource string. ReadScale does the choosing and
 * opens no connection itself; XftDpiResource fetches its second argument by chaining the property
 * read and the resource lookup. The first source with non-empty text ends the search even when its
 * value is refused, so a bad setting gives 1 and a warning, not the next source's value. Nothing
 * is kept between calls.
 */
#include "platform/display/Scale.h"

#include "platform/i18n/Translate.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <xcb/xcb.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vorlin::display {

namespace {

// A plain decimal number, blanks around it allowed; the locale's comma is not.
std::optional<double> Number(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n'))
        text.remove_suffix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must consume the whole text: "1.5x" and "1,5" both stop early and are refused.
    // from_chars also accepts "inf" and "nan", hence the finite check.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ScaleReading Refused(const std::string& source, const std::string& value)
{
    ScaleReading out;
    // Factor keeps its default of 1 and Source stays empty; only Warning tells this from no
    // setting at all.
    out.Warning = i18n::Format(i18n::Tr("%s is \"%s\", not a scale between 0.5 and 4: the scale stays 1."), source, value);
    return out;
}

} // namespace

ScaleReading ReadScale(const std::function<const char*(const char*)>& environment, const std::optional<std::string>& xftDpi)
{
    auto set = [&](const char* name) -> const char* {
        const char* value = environment(name);
        return value && *value ? value : nullptr;
    };
    auto take = [](const std::string& source, const std::string& value, std::optional<double> factor) {
        // Both limits are themselves accepted.
        if (!factor || *factor < kMinScale || *factor > kMaxScale)
            return Refused(source, value);
        return ScaleReading{*factor, source, {}};
    };
    if (const char* v = set("VORLIN_SCALE"))
        return take("VORLIN_SCALE", v, Number(v));
    if (xftDpi && !xftDpi->empty()) {
        const std::optional<double> dpi = Number(*xftDpi);
        // 144 dpi gives 1.5, and 48 to 384 dpi is the accepted range. A warning quotes the dpi
        // text, not the quotient.
        return take("Xft.dpi", *xftDpi, dpi ? std::optional<double>(*dpi / 96.0) : std::nullopt);
    }
    if (const char* v = set("GDK_SCALE")) {
        std::optional<double> factor = Number(v);
        std::string shown = v;
        if (const char* dpiScale = set("GDK_DPI_SCALE")) {
            const std::optional<double> times = Number(dpiScale);
            // 2 with 0.75 gives 1.5. If either text is no number the pair is refused, and the
            // range check sees only the product.
            factor = factor && times ? std::optional<double>(*factor * *times) : std::nullopt;
            shown += std::string(" × ") + dpiScale;
        }
        return take("GDK_SCALE", shown, factor);
    }
    if (const char* v = set("QT_SCALE_FACTOR"))
        return take("QT_SCALE_FACTOR", v, Number(v));
    return {};
}

std::optional<std::string> XResourcesOfDisplay(const std::string& displayName)
{
    if (displayName.empty())
        return std::nullopt;
    xcb_connection_t* connection = xcb_connect(displayName.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        // XCB returns a connection object even on failure, and it still has to be released.
        xcb_disconnect(connection);
        return std::nullopt;
    }
    std::optional<std::string> out;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem > 0) {
        // Up to 16 MB of settings, as many as any desktop leaves.
        const xcb_get_property_cookie_t asked = xcb_get_property(connection, 0, screens.data->root,
                                                                 XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 4u << 20);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, asked, nullptr)) {
            // A missing property also yields a reply, with type None, so the type check keeps it
            // from becoming an empty string. The data has no terminator, so its length is passed.
            if (reply->type == XCB_ATOM_STRING && reply->format == 8)
                out = std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                                  size_t(xcb_get_property_value_length(reply)));
            std::free(reply);
        }
    }
    xcb_disconnect(connection);
    return out;
}

std::optional<std::string> XftDpiIn(const std::optional<std::string>& resources)
{
    if (!resources)
        return std::nullopt;
    std::optional<std::string> out;
    XrmInitialize();
    if (XrmDatabase db = XrmGetStringDatabase(resources->c_str())) {
        char* type = nullptr;
        XrmValue value{};
        // The value's address points into the database, so the text is copied before the database
        // is destroyed.
        if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
            out = std::string(value.addr);
        XrmDestroyDatabase(db);
    }
    return out;
}

std::optional<std::string> XftDpiResource()
{
    const char* name = std::getenv("DISPLAY");
    // An unset DISPLAY becomes an empty name, which ends in nullopt without a connection attempt.
    return XftDpiIn(XResourcesOfDisplay(name ? name : ""));
}

} // namespace vorlin::display
