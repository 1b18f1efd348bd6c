/*
 * Reads and writes hint strings, and holds the strict integer parse that they and the level file
 * reader share.
 */
#include "common/hint_string.h"

#include <charconv>
#include <cctype>

namespace tabby {

Result<int> ParseDecimalInt(std::string_view text) {
    auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return Error{"empty number"};
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status == std::errc::result_out_of_range) return Error{"number out of range: " + std::string(text)};
    // A parse that stops early is refused too: "12a" yields 12 but leaves the end pointer at the
    // letter.
    if (status != std::errc{} || end != text.data() + text.size()) return Error{"not a number: " + std::string(text)};
    return value;
}

Result<std::vector<int>> ParseHintString(std::string_view text) {
    std::vector<int> entries;
    std::string_view rest = text;
    // Each dash closes the entry before it, so "0-1-3" gives only 0 and 1. A dash is never read as
    // a sign: "-1-" fails with an empty entry 0.
    for (size_t dash = rest.find('-'); dash != std::string_view::npos; dash = rest.find('-')) {
        auto entry = ParseDecimalInt(rest.substr(0, dash));
        if (!entry) return Error{"hint entry " + std::to_string(entries.size()) + ": " + entry.error()};
        entries.push_back(entry.value());
        rest.remove_prefix(dash + 1);
    }
    return entries;
}

std::string FormatHintString(const std::vector<int>& cells) {
    std::string text;
    for (int cell : cells) {
        text += std::to_string(cell);
        text += '-';
    }
    return text;
}

}  // namespace tabby
