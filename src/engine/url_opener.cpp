/*
 * Keeps one process-wide opener and hands it a link only after the link's form has been checked.
 * OpenUrl checks before it looks up the opener, so a bad link is logged even when none is
 * installed.
 */
#include "engine/url_opener.h"

#include <cstring>

#include "engine/log.h"

namespace engine {

namespace {

std::unique_ptr<UrlOpener>& Slot() {
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}

bool IsIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

}  // namespace

void InstallUrlOpener(std::unique_ptr<UrlOpener> opener) {
    Slot() = std::move(opener);
}
UrlOpener* InstalledUrlOpener() {
    return Slot().get();
}

bool IsStoreLinkId(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!IsIdChar(c)) return false;
    return true;
}

bool IsStoreLink(const std::string& url) {
    const size_t prefix = std::strlen(kStoreLinkPrefix);
    return url.size() > prefix && url.compare(0, prefix, kStoreLinkPrefix) == 0 &&
           IsStoreLinkId(url.substr(prefix));
}

bool OpenUrl(const std::string& url) {
    if (!IsStoreLink(url)) {
        Log::Error("Refused to open a link that is not a store page: '" + url.substr(0, 80) + "'");
        return false;
    }
    UrlOpener* opener = InstalledUrlOpener();
    return opener && opener->Open(url);
}

}  // namespace engine
