#include "platform/web/web_platform.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "host/input.h"
#include "host/runtime.h"
#include "platform/web/browser.h"

namespace tabby {
namespace {

WebPlatform* g_platform = nullptr;  // the page's events go to the one game on it

void Frame(void*) {
    const double now = emscripten_get_now() / 1000;
    static double last = now;
    // A tab in the background gets no frames; its return counts as one slow frame, not a jump.
    const double seconds = std::clamp(now - last, 0.0, 0.1);
    last = now;
    if (g_platform != nullptr) g_platform->RunFrame(seconds);
}

}  // namespace

WebPlatform::WebPlatform(Runtime& runtime, const std::string& manifestPath)
    : runtime_(runtime), renderer_(manifestPath, runtime.log()) {
    g_platform = this;
    Resize();
    runtime_.SetRenderer(&renderer_);
    runtime_.SetAudioBackend(&audio_);
}

WebPlatform::~WebPlatform() {
    runtime_.SetRenderer(nullptr);
    runtime_.SetAudioBackend(nullptr);
    g_platform = nullptr;
}

void WebPlatform::Run() { emscripten_set_main_loop_arg(Frame, nullptr, 0, false); }

void WebPlatform::Resize() {
    float pixels[2] = {1080, 1920}, points[2] = {1080, 1920};
    tabby_canvas_size(pixels, points);
    box_ = Letterbox({pixels[0], pixels[1]}, {points[0], points[1]});
    renderer_.SetLetterbox(box_);
    runtime_.SetScreenSize(box_.screenSize());
}

void WebPlatform::RunFrame(double realSeconds) {
    runtime_.RunFrame(realSeconds);
    // The page shows the phone's keyboard while a text field has the focus.
    const bool entry = runtime_.input().textFocus() != nullptr;
    if (entry != textEntry_) {
        textEntry_ = entry;
        tabby_text_entry(entry ? 1 : 0);
    }
}

}  // namespace tabby

// The page's events. phase: 0 down, 1 move, 2 up; x, y in CSS pixels over the canvas.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tabby_pointer(int phase, float x, float y) {
    if (tabby::g_platform == nullptr) return;
    const auto p = phase == 0 ? tabby::PointerPhase::Down : phase == 1 ? tabby::PointerPhase::Move : tabby::PointerPhase::Up;
    tabby::g_platform->runtime().input().QueuePointer(p, tabby::g_platform->ToScreen(x, y));
}

// The phone's back gesture and Escape.
EMSCRIPTEN_KEEPALIVE void tabby_back() {
    if (tabby::g_platform == nullptr) return;
    tabby::Input& input = tabby::g_platform->runtime().input();
    input.QueueKey(tabby::KeyCode::Escape, true);
    input.QueueKey(tabby::KeyCode::Escape, false);
}

EMSCRIPTEN_KEEPALIVE void tabby_text(const char* utf8) {
    if (tabby::g_platform != nullptr) tabby::g_platform->runtime().input().QueueText(utf8);
}

EMSCRIPTEN_KEEPALIVE void tabby_erase() {
    if (tabby::g_platform != nullptr) tabby::g_platform->runtime().input().QueueErase();
}

EMSCRIPTEN_KEEPALIVE void tabby_resize() {
    if (tabby::g_platform != nullptr) tabby::g_platform->Resize();
}

}  // extern "C"
