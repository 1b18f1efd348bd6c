#pragma once
// The toasts an online scenario's game showed, in order.

#include <string>
#include <string_view>
#include <vector>

#include "host/toast.h"

namespace tabby::testing {

class RecordingToast : public Toast {
public:
    void Show(std::string_view text, bool) override { shown.emplace_back(text); }
    std::vector<std::string> shown;
};

}  // namespace tabby::testing
