#pragma once
// The game in a browser page: the frame loop on the page's animation frames, the canvas
// renderer and WebAudio behind the runtime, and the page's pointer, key and text events fed
// in through the exported tabby_* functions (web_platform.cpp).

#include "platform/web/canvas_renderer.h"
#include "platform/web/web_audio_backend.h"

namespace tabby {

class Runtime;

class WebPlatform {
public:
    WebPlatform(Runtime& runtime, const std::string& manifestPath);
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Hands the frame loop to the page; returns at once.
    void Run();

    void RunFrame(double realSeconds);
    void Resize();
    // A page point (CSS pixels over the canvas) as a game-screen pixel.
    Vec2 ToScreen(float x, float y) const { return box_.WindowToScreen({x, y}); }
    Runtime& runtime() { return runtime_; }

private:
    Runtime& runtime_;
    CanvasRenderer renderer_;
    WebAudioBackend audio_;
    Letterbox box_{{1080, 1920}, {1080, 1920}};
    bool textEntry_ = false;
};

}  // namespace tabby
