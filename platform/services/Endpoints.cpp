// The one place for the addresses the game fetches from. A settings.json in the data folder
// ({"versionUrl": "...", ...}) overrides them without a rebuild.
#include "platform/services/Services.hpp"

ServiceSettings ServiceSettings::Defaults() {
    ServiceSettings s;
    s.probeUrl = "https://www.debian.org/";
    s.versionUrl = "https://raw.githubusercontent.com/partybattle/partybattle/main/content/version.txt";
    s.storeUrl = "https://github.com/partybattle/partybattle/releases";
    s.changelogUrl = "https://raw.githubusercontent.com/partybattle/partybattle/main/content/changelog.txt";
    // No cloud address: sign-in and the cloud record run in-process on the data folder.
    s.cloudUrl = "";
    return s;
}
