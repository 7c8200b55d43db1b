// Opening a web or store page: the platform's job. The window installs one that asks the system
// (SDL); headless runs and tests install a recorder. The game opens only store links of the form
// market://details?id=<application id> (letters, digits, '.' and '_'); anything else is refused
// with one error line and never reaches the platform.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

// Keeps the links it was asked to open.
class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// Process-wide; null uninstalls (links are then refused quietly after the check).
void InstallUrlOpener(std::unique_ptr<UrlOpener> opener);
UrlOpener* InstalledUrlOpener();

inline constexpr const char* kStoreLinkPrefix = "market://details?id=";
bool IsStoreLink(const std::string& url);
// An application id fit for a store link: not empty; letters, digits, '.' and '_'.
bool IsStoreLinkId(const std::string& id);
// Checks the form, then hands the link to the installed opener; false when refused or not opened.
bool OpenUrl(const std::string& url);

}  // namespace engine
