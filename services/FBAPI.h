#pragma once
// The facade through which game code posts analytics events, shares, opens the store and the
// more-games page. Everything is forwarded to API.Ins.

#include <string>

#include "host/component.h"
#include "host/single_instance.h"

namespace tabby {

class FBAPI : public Component {
public:
    inline static SingleInstance<FBAPI> Instance;

    void PostEvent(const std::string& stringPost);
    void OnClickShare();
    void Ratting();
    void MoreGame();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace tabby
