/*
 * Starts SDL, opens the window, connects renderer, input and audio to a runtime, and drives its
 * frames. Create builds the parts in order of dependence and registers them with the runtime at
 * the end; the destructor detaches them before freeing anything. RunFrame handles events, runs the
 * runtime's frame and presents it, while RunUntilQuit supplies the elapsed time. The renderer
 * holds the letterbox that UpdateLetterbox sets and through which events are converted.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace tabby {
namespace {

// A portrait window about nine tenths of the display's usable height.
void FitToDisplay(int& width, int& height) {
    // These values stand if SDL cannot report the bounds: 800 * 9 / 10 gives a height of 720.
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    height = std::max(480, usable.h * 9 / 10);
    width = static_cast<int>(static_cast<float>(height) * kPortraitAspect);
}

}  // namespace

Result<std::unique_ptr<SdlPlatform>> SdlPlatform::Create(Runtime& runtime, const SdlPlatformOptions& options) {
    if (options.headless) {
        // Hints must precede the subsystem's start, when the driver is picked. Override priority
        // beats an environment setting; the normal priority used for audio below does not.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // Quiet unless a test asks for a driver (SDL_AUDIODRIVER=disk).
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return Error{std::string("cannot start the video system: ") + SDL_GetError()};
    }
    // From here on an error return also runs the destructor, which releases what exists so far and
    // shuts the video system down.
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(runtime, options.headless));
    if (TTF_Init() != 0) return Error{std::string("cannot start the font renderer: ") + TTF_GetError()};

    int width = options.width, height = options.height;
    // One missing dimension replaces both: a width of 500 with height 0 does not keep the 500.
    if (width <= 0 || height <= 0) {
        if (options.headless) {
            width = static_cast<int>(kReferenceCanvasWidth);
            height = static_cast<int>(kCanvasHeight);
        } else {
            FitToDisplay(width, height);
        }
    }
    const Uint32 flags = options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    p->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, flags));
    if (!p->window_) return Error{std::string("cannot open the window: ") + SDL_GetError()};
    if (!options.headless) {
        SDL_SetWindowMinimumSize(p->window_.get(), 180, 320);
        p->sdlRenderer_.reset(SDL_CreateRenderer(p->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        p->vsync_ = p->sdlRenderer_ != nullptr;
    }
    // Headless runs come straight here; a windowed run does so when no accelerated renderer could
    // be made. vsync_ is then false, and RunUntilQuit paces the frames itself.
    if (!p->sdlRenderer_) p->sdlRenderer_.reset(SDL_CreateRenderer(p->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!p->sdlRenderer_) return Error{std::string("cannot create a renderer: ") + SDL_GetError()};

    const std::filesystem::path assets(options.assetsDir);
    RenderAssets files = AssetsIn(options.assetsDir);
    files.rasterCacheDir = options.rasterCacheDir;
    p->renderer_ = std::make_unique<SdlRenderer>(p->sdlRenderer_.get(), files, runtime.log());
    p->audio_ = std::make_unique<SdlAudioBackend>((assets / "sound").string(), runtime.log());
    // Needs the window and both renderers, since it measures the first two and stores the box in
    // renderer_.
    p->UpdateLetterbox();
    SyncTextEntry(runtime.input());
    runtime.SetRenderer(p->renderer_.get());
    runtime.SetAudioBackend(p->audio_.get());
    return p;
}

SdlPlatform::~SdlPlatform() {
    // The runtime is only referenced and stays alive after this object, so it must not keep
    // pointers to the parts destroyed below.
    runtime_.SetRenderer(nullptr);
    runtime_.SetAudioBackend(nullptr);
    audio_.reset();
    renderer_.reset();  // its textures and fonts go before the renderer and the font system
    sdlRenderer_.reset();
    window_.reset();
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPlatform::UpdateLetterbox() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(sdlRenderer_.get(), &pw, &ph);
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    // Drawing uses pixels and mouse events use points, so the box gets both sizes: a 400-point
    // window at double density is 800 pixels wide.
    const Letterbox box({static_cast<float>(pw), static_cast<float>(ph)}, {static_cast<float>(ww), static_cast<float>(wh)});
    renderer_->SetLetterbox(box);
    runtime_.SetScreenSize(box.screenSize());
}

void SdlPlatform::RunFrame(double realSeconds) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Done before the next event is polled, so later events in the same batch are converted
        // with the new size.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateLetterbox();
        // A quit request does not cut the frame short; RunUntilQuit sees it before starting
        // another.
        if (input_.Handle(event, letterbox())) runtime_.RequestQuit();
    }
    runtime_.RunFrame(realSeconds);
    // After the frame, so text typed before the next one finds the entry in the right state.
    SyncTextEntry(runtime_.input());
    SDL_RenderPresent(sdlRenderer_.get());
}

void SdlPlatform::RunUntilQuit() {
    constexpr double kFrame = 1.0 / 60;
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double frameSeconds = kFrame;
    while (!runtime_.quitRequested()) {
        RunFrame(frameSeconds);
        const double busy = static_cast<double>(SDL_GetPerformanceCounter() - last) * tick;
        // Without vsync the rest of the frame is slept away: after 10 ms of work 6.67 ms remain,
        // cut to 6 whole milliseconds.
        if (!vsync_ && busy < kFrame) SDL_Delay(static_cast<Uint32>((kFrame - busy) * 1000));
        // Read again after the delay, so the next frame's time includes the sleep.
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (a dragged window, a debugger) counts as one slow frame, not a jump.
        frameSeconds = std::min(static_cast<double>(now - last) * tick, 0.1);
        last = now;
    }
}

}  // namespace tabby
