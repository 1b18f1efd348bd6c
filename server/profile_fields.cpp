/*
 * Validates a display name, an avatar address and a country code, throwing through Refuse at the
 * first broken rule and returning silently otherwise. The three checks share no state and can run
 * in any order. Names are walked code point by code point with ICU's character classes. Addresses
 * pass a byte filter, then libcurl parses them, and the raw text is consulted again where that
 * parser is lenient.
 */
#include "server/profile_fields.h"

#include <curl/curl.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cctype>
#include <memory>
#include <string_view>

#include "server/api_error.h"

namespace tabby::server {

namespace {

[[noreturn]] void Refuse(const std::string& message) { throw ApiError(ErrorCode::kInvalidValue, message); }

bool IsBidiControl(UChar32 c) {
    switch (u_charDirection(c)) {
        case U_LEFT_TO_RIGHT_EMBEDDING:
        case U_RIGHT_TO_LEFT_EMBEDDING:
        case U_LEFT_TO_RIGHT_OVERRIDE:
        case U_RIGHT_TO_LEFT_OVERRIDE:
        case U_POP_DIRECTIONAL_FORMAT:
        case U_LEFT_TO_RIGHT_ISOLATE:
        case U_RIGHT_TO_LEFT_ISOLATE:
        case U_FIRST_STRONG_ISOLATE:
        case U_POP_DIRECTIONAL_ISOLATE: return true;
        default: return false;
    }
}

// Neither test is enough alone: U+3164, the Hangul filler, counts as a letter and is caught only
// by the default-ignorable property, while an ordinary space is caught only by its category.
bool IsInvisible(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return true;
    switch (u_charType(c)) {
        case U_FORMAT_CHAR:
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_SPACE_SEPARATOR: return true;
        default: return false;
    }
}

// Frees what libcurl's URL API hands out.
struct UrlHandle {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlText {
    void operator()(char* text) const { curl_free(text); }
};

// The part of the URL, or absent when it has none.
std::unique_ptr<char, CurlText> UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
    return std::unique_ptr<char, CurlText>(text);
}

}  // namespace

void CheckDisplayName(const std::string& name) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
    auto length = static_cast<int32_t>(name.size());
    bool visible = name.empty();
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // U8_NEXT moves i past the whole sequence, hence no increment in the loop header, and
        // makes c negative for ill-formed bytes, so that test must precede the property lookups.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) Refuse("'display_name' is not valid UTF-8");
        int8_t category = u_charType(c);
        if (category == U_CONTROL_CHAR || category == U_LINE_SEPARATOR || category == U_PARAGRAPH_SEPARATOR) {
            Refuse("'display_name' has a control character or a line break");
        }
        if (IsBidiControl(c)) Refuse("'display_name' has a bidirectional control character");
        // One visible code point is enough: "e" followed by U+0301 passes, U+0301 alone does not.
        visible = visible || !IsInvisible(c);
    }
    if (!visible) Refuse("'display_name' has no visible character");
}

void CheckAvatarUrl(const std::string& url) {
    if (url.empty()) return;
    for (char ch : url) {
        // Bytes from 0x80 up are negative where char is signed and above '~' where it is not, so
        // both cases are refused. A NUL is refused too, so c_str() below covers the whole string.
        if (ch <= ' ' || ch > '~') Refuse("'avatar_url' may only hold printable ASCII (percent-encode the rest)");
    }
    // Other players' games download this address, so only plain web addresses are taken.
    std::unique_ptr<CURLU, UrlHandle> parsed(curl_url());
    if (!parsed) throw ApiError(ErrorCode::kInternal, "out of memory");
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        Refuse("'avatar_url' is not an absolute URL");
    }
    auto scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
    if (!scheme || (std::string(scheme.get()) != "http" && std::string(scheme.get()) != "https")) {
        Refuse("'avatar_url' must be an http or https address");
    }
    // libcurl reads past extra slashes ("https:///x" as host "x"); a web address names its
    // host straight after "//".
    size_t slashes = url.find("://");
    size_t authority = slashes == std::string::npos ? url.size() : slashes + 3;
    auto host = UrlPart(parsed.get(), CURLUPART_HOST);
    if (!host || !*host || authority >= url.size() || std::string_view("/?#").find(url[authority]) != std::string_view::npos) {
        Refuse("'avatar_url' has no host");
    }
    if (UrlPart(parsed.get(), CURLUPART_USER) || UrlPart(parsed.get(), CURLUPART_PASSWORD)) {
        Refuse("'avatar_url' must not carry a user name or password");
    }
}

// Only the shape is tested, so "ZZ" passes.
void CheckCountry(const std::string& country) {
    bool ok = country.empty() ||
              (country.size() == 2 && std::isupper(static_cast<unsigned char>(country[0])) &&
               std::isupper(static_cast<unsigned char>(country[1])));
    if (!ok) Refuse("'country' must be two capital letters or empty");
}

}  // namespace tabby::server
