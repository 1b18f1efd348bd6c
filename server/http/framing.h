#pragma once
// Framing checks the HTTP parser leaves to us. A request whose length could be read two
// ways (by us and by a proxy in front of us) is refused whole, so no bytes of one request
// are ever taken as the start of another.

#include <optional>
#include <string_view>

namespace tabby::server {

// Where the head in `bytes` ends (just past its blank line), or 0 while it is incomplete.
// `fault` is set, and 0 returned, once the bytes already show a malformed head.
size_t HeadEnd(std::string_view bytes, std::optional<std::string_view>& fault);

// Faults in a complete head (request line and fields, up to and including the blank line)
// that the parser would accept: folded field lines, bare CR or LF, whitespace before a colon.
std::optional<std::string_view> HeadFault(std::string_view head);

// Transfer-Encoding may only be one field saying exactly "chunked"; any other coding is
// one we do not read, and a duplicate could be read differently upstream.
std::optional<std::string_view> TransferEncodingFault(size_t field_count, std::string_view value);

}  // namespace tabby::server
