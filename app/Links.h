// The maker's web site, whose pages the link buttons open.
#pragma once

#include <string>

namespace vorlin::app {

// The site's host (VORLIN_SITE_HOST, else the built-in one) followed by the
// path: no scheme is added here; the browser layer puts "http://" in front
// of an address without one.
std::string SiteAddress(const std::string& path);

} // namespace vorlin::app
