#pragma once
// The loading scene: a bar that fills while the play scene loads.

namespace tabby {

class Runtime;

inline constexpr const char* kLoadingScene = "Loading";

void BuildLoadingScene(Runtime& runtime);

}  // namespace tabby
