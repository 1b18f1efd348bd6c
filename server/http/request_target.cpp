/*
 * Cuts a request target at its query and decodes percent escapes in one pass, so a decoded byte is
 * never read again: "%2541" gives "%41", not "A".
 */
#include "server/http/request_target.h"

namespace tabby::server {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> TargetPath(std::string_view target) {
    std::string_view path = target.substr(0, target.find('?'));
    std::string decoded;
    decoded.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            decoded.push_back(path[i]);
            continue;
        }
        // Both digits must lie inside the path: a final "%4" fails, while "%74" gives 7 * 16 + 4 =
        // 116, 't'.
        int high = i + 2 < path.size() ? HexDigit(path[i + 1]) : -1;
        int low = high >= 0 ? HexDigit(path[i + 2]) : -1;
        if (low < 0) return std::nullopt;
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

}  // namespace tabby::server
