#pragma once
// The two backends an online scenario runs against: the game's own in-process backend on a
// database file, or a real tabby-server on loopback over HTTP.

#include <gtest/gtest.h>

#include <string>

namespace tabby::testing {

enum class TransportKind { Embedded, Http };

inline std::string TransportName(const ::testing::TestParamInfo<TransportKind>& info) {
    return info.param == TransportKind::Embedded ? "Embedded" : "Http";
}

}  // namespace tabby::testing
