#pragma once
// On the shop panel: the end of its closing animation finishes closing the shop.

#include "host/component.h"

namespace tabby {

class Shop : public Component {
public:
    void DisShop();
};

}  // namespace tabby
