// The maker's web addresses as the program holds them: the service, home
// page and download page in their stored (scrambled) form, the search
// address in plain text. The build sets all four (README, "Building against
// another service").
#pragma once

#include <string>

namespace runvane::web {

struct WebAddresses {
  std::string storedService;       // plain: "https://www.runvane.example/service/"
  std::string storedHomePage;      // plain: "https://www.runvane.example/"
  std::string storedDownloadPage;  // plain: "https://www.runvane.example/download/"
  std::string search;              // "https://www.google.com/search?q="
};

// The addresses this program was built with.
const WebAddresses& BuiltInAddresses();

// The built-in service address in plain text, unscrambled at each call: the
// base every query to the service is appended to ("...?pubip").
std::string ServiceAddress();

}  // namespace runvane::web
