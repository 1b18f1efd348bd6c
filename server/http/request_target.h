#pragma once
// The path of a request target: the query is dropped and %XX escapes are decoded, so
// "/v1/health?x=1" and "/v1/heal%74h" both name "/v1/health".

#include <optional>
#include <string>
#include <string_view>

namespace tabby::server {

// Nothing when an escape is not two hex digits.
std::optional<std::string> TargetPath(std::string_view target);

}  // namespace tabby::server
