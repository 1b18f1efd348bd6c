#pragma once
// The loading scene: a bar that fills while the play scene loads.

namespace tabby {

class Runtime;

inline constexpr const char* kLoadingScene = "Loading";

void BuildLoadingScene(Runtime& runtime);
// Registers "Loading"; the program starts by loading it.
void RegisterLoadingScene(Runtime& runtime);

}  // namespace tabby
