#pragma once
#include <string>
#include <string_view>

namespace Orlind::App::Backend {

// An absolute URI ("gs://bucket/a.png", "https://host/x?y"), parsed just enough for the content records:
// its scheme, authority and the rest. The canonical text has the scheme and host in lower case, no
// default port (80 for http, 443 for https) and "/" for an empty path after an authority.
class Uri {
public:
    Uri() = default;
    // An invalid Uri when `text` is not an absolute URI.
    explicit Uri(std::string_view text);

    bool IsValid() const { return valid_; }
    const std::string& OriginalString() const { return original_; }
    // Lower case, without the ':'.
    const std::string& Scheme() const { return scheme_; }
    // Lower case; empty when the URI has no authority.
    const std::string& Host() const { return host_; }
    // Everything after the authority (path, query and fragment) as written.
    const std::string& PathAndQuery() const { return rest_; }
    // The canonical text; the original text for an invalid Uri.
    std::string ToString() const;

    bool operator==(const Uri& o) const { return ToString() == o.ToString(); }

private:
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
