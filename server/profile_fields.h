#pragma once
// Checks of the profile fields other players see. Each throws ApiError (invalid_value)
// for a value it refuses; an empty value (the field cleared) is always taken.

#include <string>

namespace tabby::server {

// Refuses control characters, line and paragraph separators and explicit bidirectional
// controls (which reorder the text shown around the name), and names with nothing visible
// in them (only format characters, combining marks, spaces or default-ignorable code points).
void CheckDisplayName(const std::string& name);
// An absolute http or https URL with a host, in printable ASCII (no spaces or control
// characters; percent-encode the rest), without a user name or password.
void CheckAvatarUrl(const std::string& url);
// Two capital letters.
void CheckCountry(const std::string& country);

}  // namespace tabby::server
