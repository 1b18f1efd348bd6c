#include "tools/cmh/cmh.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/runtime.h"

namespace tabby {

std::string cmh::ShotPath(const std::string& folder, std::int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "%04lld shot.png", static_cast<long long>(frame));
    return folder + "/" + name;
}

void cmh::OnFirstActive() {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder that cannot be made is reported; each capture then reports its own failure.
    if (error) runtime().log().LogError("Screenshot folder " + folder + " was not created: " + error.message());
}

void cmh::OnUpdate() {
    if (runtime().input().GetKeyDown(KeyCode::Space)) {
        runtime().CaptureScreenshot(ShotPath(folder, runtime().time().frameCount()));
    }
}

}  // namespace tabby
