/*
 * Builds the mailto: link for a feedback mail: feedbackMailBody writes the text, and
 * feedbackMailLink escapes subject and body through escapeUriString and joins them to the
 * recipient.
 */
#include "grownup/feedback_mail.h"

#include <cstring>

namespace bw {

namespace {

// NUL is ruled out first, because strchr also finds the string's closing zero and would report it
// as kept.
bool keptAsIs(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // Unreserved marks, general delimiters, sub-delimiters.
    return c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr;
}

}  // namespace

std::string feedbackMailBody(std::string_view appVersion, std::string_view language) {
    return std::string(6, '\n') + "App name: Bindlewick\n" +
           "App Version: " + std::string(appVersion) + "\n" + "Language: " + std::string(language);
}

std::string escapeUriString(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that a byte such as 0xC3 indexes kHex with 12 and 3 and gives %C3, not a
        // negative index.
        auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string feedbackMailLink(std::string_view email, std::string_view subject,
                             std::string_view body) {
    return "mailto:" + std::string(email) + "?subject=" + escapeUriString(subject) +
           "&body=" + escapeUriString(body);
}

}  // namespace bw
