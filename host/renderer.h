#pragma once
// What a platform that draws provides: the render step of every frame and screen capture.

#include <string>

#include "common/result.h"

namespace tabby {

class Runtime;

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(const Runtime& runtime) = 0;
    // Writes the frame just rendered to a PNG file.
    virtual Result<void> CaptureScreenshot(const std::string& path) = 0;
};

}  // namespace tabby
