#pragma once

#include <string>
#include <string_view>

namespace bw {

// The body of the feedback mail: room to write at the top, then the app's name, version and
// language, one line each. Nothing about the machine: the grown-up did not ask to send it.
std::string feedbackMailBody(std::string_view appVersion, std::string_view language);

// Percent-encodes every byte outside the URI unreserved and reserved sets (RFC 3986), so
// spaces become %20 and line feeds %0A.
std::string escapeUriString(std::string_view text);

// "mailto:" + recipient + "?subject=" + escaped subject + "&body=" + escaped body.
std::string feedbackMailLink(std::string_view email, std::string_view subject,
                             std::string_view body);

}  // namespace bw
