/*
 * Finds where a request head ends and names the faults that would let two readers frame a request
 * differently. HeadEnd works on bytes still arriving; HeadFault needs a complete head, since its
 * loop steps from one CRLF to the next.
 */
#include "server/http/framing.h"

#include <boost/beast/core/string.hpp>

namespace tabby::server {

size_t HeadEnd(std::string_view bytes, std::optional<std::string_view>& fault) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        if (i == 0 || bytes[i - 1] != '\r') {
            fault = "a line of the head does not end in CRLF";
            return 0;
        }
        // For "GET / HTTP/1.1\r\n\r\n" the LF at index 17 closes the blank line, so the head is 18
        // bytes.
        if (i >= 3 && bytes.substr(i - 3, 4) == "\r\n\r\n") return i + 1;
    }
    return 0;
}

std::optional<std::string_view> HeadFault(std::string_view head) {
    size_t line_start = 0;
    bool request_line = true;
    while (line_start < head.size()) {
        size_t crlf = head.find("\r\n", line_start);
        std::string_view line = head.substr(line_start, crlf - line_start);
        line_start = crlf + 2;
        // HeadEnd already stops at a bare LF; a lone CR is caught only here.
        if (line.find_first_of("\r\n") != std::string_view::npos) return "a bare CR or LF in the head";
        if (request_line || line.empty()) {
            request_line = false;
            continue;
        }
        if (line.front() == ' ' || line.front() == '\t') return "a folded header line";
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) return "a header line without a colon";
        if (colon > 0 && (line[colon - 1] == ' ' || line[colon - 1] == '\t')) return "whitespace before a colon";
    }
    return std::nullopt;
}

std::optional<std::string_view> TransferEncodingFault(size_t field_count, std::string_view value) {
    if (field_count == 0) return std::nullopt;
    if (field_count > 1) return "Transfer-Encoding is given more than once";
    // Case does not matter, so "Chunked" passes.
    if (!boost::beast::iequals(value, "chunked")) return "a transfer coding other than chunked";
    return std::nullopt;
}

}  // namespace tabby::server
