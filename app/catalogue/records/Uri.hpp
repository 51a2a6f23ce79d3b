#pragma once
#include <string>
#include <string_view>

namespace Orlind::App::Backend {

// An absolute URI ("gs://bucket/a.png", "https://host/x?y"), parsed just enough for the content records:
// its scheme, authority and the rest. The canonical text has the scheme and host in lower case, no
// default port (80 for http, 443 for https), "/" for an empty path after an authority, and the spaces and
// non-ASCII bytes after the authority percent-encoded ("gs://b/a b.png" is "gs://b/a%20b.png"), so that an
// address read back from its canonical text is the same address. Control characters make no URI.
class Uri {
public:
    Uri() = default;
    // An invalid Uri when `text` is not an absolute URI.
    explicit Uri(std::string_view text);

    bool IsValid() const { return valid_; }
    // Lower case, without the ':'.
    const std::string& Scheme() const { return scheme_; }
    // Lower case; empty when the URI has no authority.
    const std::string& Host() const { return host_; }
    // The canonical text; the original text for an invalid Uri.
    std::string ToString() const;
    // The canonical text with its percent-escapes decoded (those of control characters stay): the address
    // as a storage service names its file.
    std::string UnescapedString() const;

    bool operator==(const Uri& o) const { return ToString() == o.ToString(); }

private:
    static std::string Escape(std::string_view text);

    std::string original_;
    bool valid_ = false;
    bool hasAuthority_ = false;
    std::string scheme_;
    std::string userInfo_;
    std::string host_;
    std::string port_;
    std::string rest_;
};

} // namespace Orlind::App::Backend
