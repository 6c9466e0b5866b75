/*
 * Holds the build's four addresses in one function-local static, made on first use; ServiceAddress
 * unscrambles its service entry on every call.
 */
#include "web/web_addresses.h"

#include "web/build_settings.h"
#include "web/scramble.h"

namespace runvane::web {

const WebAddresses& BuiltInAddresses() {
  static const WebAddresses addresses{build::kStoredServiceAddress, build::kStoredHomePageAddress,
                                      build::kStoredDownloadPageAddress, build::kSearchAddress};
  return addresses;
}

std::string ServiceAddress() { return Unscramble(BuiltInAddresses().storedService); }

}  // namespace runvane::web
