#include "wallet/Shop.h"

#include "flow/ManagerCanvas.h"

namespace tabby {

void Shop::DisShop() {
    if (ManagerCanvas::Instance) ManagerCanvas::Instance->DisShop();
}

}  // namespace tabby
