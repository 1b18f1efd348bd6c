#pragma once
// The desktop platform: a resizable HiDPI window (or, headless, SDL's dummy video driver
// with the software renderer), the renderer, input and audio wired into a runtime, and the
// frame pump. The same renderer draws in both modes, so headless frames are what a player
// would see.

#include <memory>
#include <string>

#include "common/result.h"
#include "host/runtime.h"
#include "platform/draw/letterbox.h"
#include "platform/sdl/sdl_audio_backend.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_renderer.h"

namespace tabby {

struct SdlPlatformOptions {
    bool headless = false;
    // Window size in points; 0 picks a portrait window that fits the display. Headless: the
    // screen in pixels (1080 x 1920 unless set).
    int width = 0;
    int height = 0;
    std::string assetsDir;       // laid out as the repository's assets/
    std::string rasterCacheDir;  // big sprite rasters kept between runs; empty: none
    std::string title = "Tabby Trail";
};

class SdlPlatform {
public:
    static Result<std::unique_ptr<SdlPlatform>> Create(Runtime& runtime, const SdlPlatformOptions& options);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // One frame: window events and input, the runtime's frame (which draws), presentation.
    void RunFrame(double realSeconds);
    // Frames on the real clock until the game quits (the window's close button).
    void RunUntilQuit();

    Runtime& runtime() { return runtime_; }
    SDL_Window* window() { return window_.get(); }
    const Letterbox& letterbox() const { return renderer_->letterbox(); }
    SdlRenderer& renderer() { return *renderer_; }
    SdlAudioBackend& audio() { return *audio_; }
    bool headless() const { return headless_; }

private:
    SdlPlatform(Runtime& runtime, bool headless) : runtime_(runtime), headless_(headless), input_(runtime.input()) {}
    void UpdateLetterbox();

    Runtime& runtime_;
    bool headless_;
    WindowHandle window_;
    RendererHandle sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudioBackend> audio_;
    SdlInput input_;
    bool vsync_ = false;
};

}  // namespace tabby
