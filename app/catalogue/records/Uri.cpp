/*
 * Splits an address into scheme, user info, host, port and remainder, and builds the canonical
 * text back from those parts. The constructor does all the parsing and sets valid_ last, so each
 * early return leaves an invalid object, possibly with some parts filled. ToString and
 * UnescapedString therefore test valid_ before they use any part.
 */
#include "app/catalogue/records/Uri.hpp"

#include <cctype>

#include "text/Text.hpp"

namespace Orlind::App::Backend {

Uri::Uri(std::string_view text) : original_(text) {
    size_t colon = text.find(':');
    // The test for a missing colon comes first, so text[0] is never read from an empty text.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return;
    }
    for (unsigned char c : text)
        if (c < ' ' || c == 0x7f)
            return;
    scheme_ = host::text::ToLower(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    if (rest.substr(0, 2) == "//") {
        hasAuthority_ = true;
        rest.remove_prefix(2);
        size_t end = rest.find_first_of("/?#");
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        // Escape is applied only to the rest, so spaces and non-ASCII bytes in the authority are
        // refused here.
        for (unsigned char c : authority)
            if (c == ' ' || c >= 0x80)
                return;
        size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            // The '@' is stored with the user info, so ToString can join the two parts without
            // knowing whether there was one.
            userInfo_ = std::string(authority.substr(0, at + 1));
            authority.remove_prefix(at + 1);
        }
        size_t portColon = authority.rfind(':');
        // A ']' after the last colon means the colon belongs to a bracketed IPv6 address: "[::1]"
        // has no port, while "[::1]:80" is split before "80".
        if (portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
            port_ = std::string(authority.substr(portColon + 1));
            authority = authority.substr(0, portColon);
            for (char c : port_)
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    return;
        }
        host_ = host::text::ToLower(authority);
        if ((scheme_ == "http" && port_ == "80") || (scheme_ == "https" && port_ == "443"))
            port_.clear();
    }
    // Existing '%' signs are kept, so "a%20b" is not escaped a second time when canonical text is
    // parsed again.
    rest_ = Escape(rest);
    valid_ = true;
}

std::string Uri::Escape(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c == ' ' || c >= 0x80) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Uri::UnescapedString() const {
    const std::string text = ToString();
    if (!valid_)
        return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is copied as it stands. Decoding is a single pass,
        // so "%2520" becomes "%20" and not a space.
        if (text[i] == '%' && i + 2 < text.size() && host::text::HexDigit(text[i + 1]) >= 0 &&
            host::text::HexDigit(text[i + 2]) >= 0) {
            const int byte = host::text::HexDigit(text[i + 1]) * 16 + host::text::HexDigit(text[i + 2]);
            if (byte >= ' ' && byte != 0x7f) {
                out += static_cast<char>(byte);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string Uri::ToString() const {
    if (!valid_)
        return original_;
    std::string out = scheme_ + ":";
    if (hasAuthority_) {
        out += "//" + userInfo_ + host_;
        if (!port_.empty())
            out += ":" + port_;
        if (rest_.empty() || rest_[0] != '/')
            out += "/";
    }
    return out + rest_;
}

} // namespace Orlind::App::Backend
