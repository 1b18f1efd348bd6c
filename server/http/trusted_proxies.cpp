/*
 * Works out which client a request came from when it passed through listed proxies. The
 * constructor sorts the list into IPv4 and IPv6 networks, Trusted tests one address against them,
 * and ClientOf uses that test to walk the forwarded addresses from the nearest hop outwards.
 */
#include "server/http/trusted_proxies.h"

#include <stdexcept>

#include <boost/asio/ip/address.hpp>

namespace tabby::server {

namespace net = boost::asio;

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

TrustedProxies::TrustedProxies(const std::vector<std::string>& networks) {
    for (const std::string& network : networks) {
        boost::system::error_code error;
        bool has_prefix = network.find('/') != std::string::npos;
        net::ip::address address = net::ip::make_address(network.substr(0, network.find('/')), error);
        if (!error && address.is_v4()) {
            // A bare address becomes a network of one. A bad prefix sets `error` too, so the check
            // below covers both parses.
            v4_.push_back(net::ip::make_network_v4(has_prefix ? network : network + "/32", error));
        } else if (!error) {
            v6_.push_back(net::ip::make_network_v6(has_prefix ? network : network + "/128", error));
        }
        if (error) throw std::invalid_argument("not an address or network: " + network);
    }
}

bool TrustedProxies::Trusted(std::string_view text) const {
    boost::system::error_code error;
    net::ip::address address = net::ip::make_address(std::string(text), error);
    if (error) return false;
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    }
    if (address.is_v4()) {
        for (const auto& network : v4_) {
            if (net::ip::make_network_v4(address.to_v4(), network.prefix_length()).network() == network.network()) {
                return true;
            }
        }
        return false;
    }
    for (const auto& network : v6_) {
        if (net::ip::make_network_v6(address.to_v6(), network.prefix_length()).network() == network.network()) {
            return true;
        }
    }
    return false;
}

std::string TrustedProxies::ClientOf(const std::string& peer, std::string_view forwarded_for) const {
    // Any client can send the header, so it counts only when the direct peer is listed.
    if (!Trusted(peer)) return peer;
    std::string client = peer;
    while (!forwarded_for.empty()) {
        // Each proxy appends the address it saw, so the right end is nearest. With "A, B, C" and
        // only C listed, the walk takes C, then B, and stops; A is merely what B claimed.
        size_t comma = forwarded_for.rfind(',');
        std::string_view entry = Trim(comma == std::string_view::npos ? forwarded_for : forwarded_for.substr(comma + 1));
        forwarded_for = comma == std::string_view::npos ? std::string_view() : forwarded_for.substr(0, comma);
        boost::system::error_code error;
        net::ip::make_address(std::string(entry), error);
        // An entry that is not an address ends the walk, keeping the last good hop.
        if (error) break;
        client = std::string(entry);
        if (!Trusted(entry)) break;
    }
    return client;
}

}  // namespace tabby::server
