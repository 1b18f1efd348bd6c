#pragma once
// Which client a request comes from when proxies sit in front of the server. Only the
// operator's own proxies (--trusted-proxy CIDR) are believed about X-Forwarded-For; from
// anyone else the header is ignored, since a client can write whatever it likes there.

#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/ip/network_v4.hpp>
#include <boost/asio/ip/network_v6.hpp>

namespace tabby::server {

class TrustedProxies {
public:
    // Each entry is an address or a network ("10.0.0.0/8", "fd00::/8"); throws
    // std::invalid_argument for anything else.
    explicit TrustedProxies(const std::vector<std::string>& networks);

    // The peer itself, unless the peer is a trusted proxy: then the nearest address in
    // `forwarded_for` (read from the right) that is not one. An entry that is not an
    // address ends the walk at the last proxy passed.
    std::string ClientOf(const std::string& peer, std::string_view forwarded_for) const;

private:
    bool Trusted(std::string_view address) const;

    std::vector<boost::asio::ip::network_v4> v4_;
    std::vector<boost::asio::ip::network_v6> v6_;
};

}  // namespace tabby::server
