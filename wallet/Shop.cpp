/*
 * Hands the closing of the shop over to the ManagerCanvas instance.
 */
#include "wallet/Shop.h"

#include "flow/ManagerCanvas.h"

namespace tabby {

void Shop::DisShop() {
    ManagerCanvas::Instance.Required("ManagerCanvas").DisShop();
}

}  // namespace tabby
