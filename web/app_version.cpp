/*
 * Joins the build's major, minor and revision numbers with dots, giving text such as "2.5.0".
 */
#include "web/app_version.h"

#include "web/build_settings.h"

namespace runvane::web {

std::string GetAppVersion() {
  return std::to_string(build::kVersionMajor) + "." + std::to_string(build::kVersionMinor) + "." +
         std::to_string(build::kVersionRevision);
}

}  // namespace runvane::web
