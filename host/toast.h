#pragma once
// A short message shown briefly over everything, without taking touches.

#include <string_view>

namespace tabby {

class Toast {
public:
    virtual ~Toast() = default;
    // isLong picks the platform's long duration instead of the short one.
    virtual void Show(std::string_view text, bool isLong) = 0;
};

}  // namespace tabby
