#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/device.h"
#include "shell/common_used.h"

namespace bw {

// Every address the grown-up area hands to the device, in one place. Nothing else is ever
// opened: the store links are built from these, the link buttons carry these, and the feedback
// mail goes to the support address.
struct GrownUpConfig {
    // Where the feedback mail goes.
    std::string_view supportMail;
    // This app's identifier in both stores; its store page is built from it.
    std::string_view appIdentifier;
    // The maker's other app: its Amazon store item number (ASIN) and its Google Play page.
    std::string_view otherAppAmazonAsin;
    std::string_view otherAppGooglePlayUrl;
    // The settings panel's link buttons.
    std::string_view websiteUrl;
    std::string_view privacyUrl;
};

inline constexpr GrownUpConfig kGrownUpConfig{
    .supportMail = "support@bindlewick.app",
    .appIdentifier = kAppIdentifier,
    .otherAppAmazonAsin = "B0D7BWKDRW",
    .otherAppGooglePlayUrl =
        "https://play.google.com/store/apps/details?id=com.bindlewick.pretendkitchen",
    .websiteUrl = "https://bindlewick.app",
    .privacyUrl = "https://bindlewick.app/privacy",
};

// The feedback mail's subject.
inline constexpr std::string_view kFeedbackSubject = "Bindlewick Feedback";

// This app's store page, in the form of the store it came from.
inline std::string ownStorePage(MarketplaceEnum marketplace) {
    return storePageLink(marketplace, std::string(kGrownUpConfig.appIdentifier));
}

// The other app's store page: the Amazon app-store deep link for an Amazon install, the Google
// Play web page for every other.
inline std::string otherAppStorePage(MarketplaceEnum marketplace) {
    if (marketplace == MarketplaceEnum::AMAZON)
        return "amzn://apps/android?asin=" + std::string(kGrownUpConfig.otherAppAmazonAsin);
    return std::string(kGrownUpConfig.otherAppGooglePlayUrl);
}

// What a desktop opens for the store pages: this app's page in the software centre, and a
// search there for the maker's apps. Where no software centre takes them, the note shows the
// store's web page.
inline constexpr std::string_view kDesktopAppPage = "appstream://com.bindlewick.pretendphone";
inline constexpr std::string_view kDesktopMakerSearch = "appstream:?search=Bindlewick";

inline std::map<std::string, std::string> desktopStoreForms() {
    std::map<std::string, std::string> forms;
    for (MarketplaceEnum m : {MarketplaceEnum::GOOGLE, MarketplaceEnum::AMAZON}) {
        forms.emplace(ownStorePage(m), kDesktopAppPage);
        forms.emplace(otherAppStorePage(m), kDesktopMakerSearch);
    }
    return forms;
}

// Whether an address is one of the settings panel's links.
inline bool isSettingsLink(std::string_view url) {
    return url == kGrownUpConfig.websiteUrl || url == kGrownUpConfig.privacyUrl;
}

}  // namespace bw
