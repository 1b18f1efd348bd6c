#pragma once
// Opens a web page or a store page through the platform (a browser, the store app).

#include <string_view>

namespace tabby {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace tabby
