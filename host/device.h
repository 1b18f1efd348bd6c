#pragma once
// The device's unique identifier: made once and the same on every later start.

#include <string>

namespace tabby {

class DeviceIdentity {
public:
    virtual ~DeviceIdentity() = default;
    virtual std::string deviceUniqueIdentifier() const = 0;
};

}  // namespace tabby
