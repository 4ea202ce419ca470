/*
 * Records each requested link and logs it when a log is set.
 */
#include "engine/Platform.h"

#include "engine/Log.h"

namespace engine {

void Platform::OpenURL(std::string_view url) {
    openedUrls_.emplace_back(url);
    if (log_) log_->Info("open url " + std::string(url));
}

}  // namespace engine
