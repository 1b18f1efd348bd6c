#pragma once
// The system share sheet for a plain message. Only platforms that have one provide it; where
// none is provided, sharing does nothing.

#include <string_view>

namespace tabby {

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Opens the chooser with `title` for a message of `mimeType` holding `text`.
    virtual void ShareText(std::string_view title, std::string_view mimeType, std::string_view text) = 0;
};

}  // namespace tabby
