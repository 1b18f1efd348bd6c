#pragma once
// Wall-clock milliseconds since the Unix epoch; every stored time uses it.

#include <cstdint>

namespace tabby::server {

int64_t NowMillis();

}  // namespace tabby::server
