/*
 * Starts the board's full hint reveal on enabling, if a Manager exists.
 */
#include "board/TayHuongDan.h"

#include "board/Manager.h"

namespace tabby {

void TayHuongDan::OnEnable() {
    if (Manager::Instance != nullptr) Manager::Instance->GetObjHint_TayHuongDan();
}

}  // namespace tabby
