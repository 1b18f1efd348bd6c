#pragma once
// On the root of every level object: the level's stored solution as a hint string.

#include <string>

#include "host/component.h"

namespace tabby {

class Hint : public Component {
public:
    std::string hint;
};

}  // namespace tabby
