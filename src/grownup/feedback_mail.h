#pragma once

#include <string>
#include <string_view>

namespace bw {

class DeviceInfo;

// The body of the feedback mail: room to write at the top, then what the app and the device
// say about themselves, one line each.
std::string feedbackMailBody(DeviceInfo& device);

// Percent-encodes every byte outside the URI unreserved and reserved sets (RFC 3986), so
// spaces become %20 and line feeds %0A.
std::string escapeUriString(std::string_view text);

// "mailto:" + recipient + "?subject=" + escaped subject + "&body=" + escaped body.
std::string feedbackMailLink(std::string_view email, std::string_view subject,
                             std::string_view body);

}  // namespace bw
