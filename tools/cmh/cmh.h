#pragma once
// The screenshot key: every frame in which the space key goes down, the host captures the
// screen into "<folder>/<frame, at least four digits> shot.png".

#include <cstdint>
#include <string>

#include "host/component.h"

namespace tabby {

class cmh : public UpdatingComponent {
public:
    std::string folder = "ScreenshotFolder";  // relative to the working directory

    // "ScreenshotFolder/0057 shot.png" for frame 57.
    static std::string ShotPath(const std::string& folder, std::int64_t frame);

protected:
    void OnFirstActive() override;
    void OnUpdate() override;
};

}  // namespace tabby
