#include "platform/sdl/SdlFrontEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <SDL_mixer.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/sdl/GameControllers.h"

// Last: X11's headers define macros (None, Bool) that clash with names above.
#include <SDL_syswm.h>

namespace orchard::sdl {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// A longer gap between frames (a drag of the window) must not jump the game ahead.
constexpr double kStallSeconds = 0.1;

bool SoftwareRasteriser(std::string_view glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

bool HasGpuDevice() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

// An X server through which a client can draw on the GPU offers one of these extensions;
// without them GL goes through the server or is drawn by the CPU.
bool XServerRendersDirect(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    void* x11 = SDL_LoadObject("libX11.so.6");  // SDL has it loaded already
    if (!x11) return true;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
    bool direct = !query;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, firstError = 0;
        if (query && query(info.info.x11.display, extension, &opcode, &event, &firstError)) direct = true;
    }
    SDL_UnloadObject(x11);
    return direct;
#else
    (void)window;
    return true;
#endif
}

// Why GL can only be a software rasteriser here, found before any GL library is loaded (a
// software GL driver maps tens of MiB, and SDL's software renderer draws our frames for less
// CPU); empty where a GPU may be there.
std::string SoftwareGlReason(SDL_Window* window) {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::string_view(forced) != "0" && std::string_view(forced) != "false")
        return "LIBGL_ALWAYS_SOFTWARE is set";
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    if (driver == "dummy" || driver == "offscreen") return "the " + driver + " video driver";
    if (driver != "x11" && driver != "wayland") return "";
    if (!HasGpuDevice()) return "no GPU device in /dev/dri";
    if (driver == "x11" && !XServerRendersDirect(window)) return "the X server offers no direct rendering";
    return "";
}

// The GL renderer string of a renderer that draws with GL; empty for any other.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).find("opengl") == std::string_view::npos)
        return "";
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

std::optional<engine::Key> KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return engine::Key::Escape;
        case SDLK_LEFT: return engine::Key::Left;
        case SDLK_RIGHT: return engine::Key::Right;
        case SDLK_UP: return engine::Key::Up;
        case SDLK_DOWN: return engine::Key::Down;
        case SDLK_RETURN: return engine::Key::Return;
        case SDLK_SPACE: return engine::Key::Space;
        case SDLK_BACKSPACE: return engine::Key::Backspace;
        case SDLK_1:
        case SDLK_KP_1: return engine::Key::Digit1;
        case SDLK_2:
        case SDLK_KP_2: return engine::Key::Digit2;
        case SDLK_3:
        case SDLK_KP_3: return engine::Key::Digit3;
        case SDLK_PAGEUP: return engine::Key::PageUp;
        case SDLK_PAGEDOWN: return engine::Key::PageDown;
        case SDLK_PAUSE: return engine::Key::Pause;
        default: return std::nullopt;
    }
}

SDL_Surface* ReadPixels(SDL_Renderer* renderer, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

std::vector<ScreenRect> UsableScreens() {
    std::vector<ScreenRect> screens;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0) screens.push_back({r.x, r.y, r.w, r.h});
    }
    return screens;
}

}  // namespace

bool DisplayAvailable(std::string& why) {
#ifdef __EMSCRIPTEN__
    // In a browser the page is the display.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    why = SDL_GetError();
    return false;
#endif
    // With no desktop session named at all, asking SDL only prints its drivers' complaints.
    auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        why = "no desktop session";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // Without a desktop session SDL may take the console's framebuffer; the game then runs
    // headless unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const bool windowing = name == "x11" || name == "wayland" || name == "cocoa" || name == "windows";
    if (windowing || std::getenv("SDL_VIDEODRIVER")) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    why = "no desktop session, only the video driver \"" + name + "\" (set SDL_VIDEODRIVER=" + name + " to use it)";
    return false;
}

void SdlPlatform::OpenURL(std::string_view url) {
    engine::Platform::OpenURL(url);
    const std::string link(url);
    if (SDL_OpenURL(link.c_str()) != 0 && log_) log_->Info("no handler opened " + link + ": " + SDL_GetError());
}

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Create(engine::Engine& engine, Fonts& fonts, std::string& error,
                                                       RendererKind renderer, WindowOptions options) {
    std::unique_ptr<WindowFrontEnd> f(new WindowFrontEnd);
    f->screen_ = engine.platform().screenSize;
    f->options_ = options;
    f->engine_ = &engine;
    const int w = engine.platform().screenWidth(), h = engine.platform().screenHeight();
    // The first time, the window is the device scaled down until it fits the desktop, centred;
    // after that as it was left, on a screen. The game keeps the device's pixels.
    const std::vector<ScreenRect> screens = UsableScreens();
    const ScreenRect usable = screens.empty() ? ScreenRect{0, 0, w, h} : screens.front();
    const double fit = std::min({1.0, 0.92 * usable.w / w, 0.92 * usable.h / h});
    WindowPlace place;
    place.w = std::max(1, static_cast<int>(w * fit));
    place.h = std::max(1, static_cast<int>(h * fit));
    place.x = usable.x + (usable.w - place.w) / 2;
    place.y = usable.y + (usable.h - place.h) / 2;
    if (auto stored = LoadWindowPlace(engine.prefs())) place = *stored;
    const ScreenRect minimum = MinimumWindowSize(f->screen_);
    place = ClampOntoScreens(place, screens, minimum);
    place.fullscreen = place.fullscreen || options.fullscreen;
    f->windowed_ = place;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as touches, not as a mouse too
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    f->window_ = SDL_CreateWindow("Orchard", place.x, place.y, place.w, place.h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (place.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!f->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(f->window_, minimum.w, minimum.h);
#if !defined(__EMSCRIPTEN__)
    f->controllers_ = std::make_unique<GameControllers>();
#endif
    if (!f->MakeRenderer(engine, renderer, error)) return nullptr;
    SDL_RenderSetLogicalSize(f->renderer_, w, h);
    // A software renderer draws into the window's surface: textures in its channel order.
    const Uint32 target = f->software_ ? SDL_GetWindowPixelFormat(f->window_) : Uint32{SDL_PIXELFORMAT_ARGB8888};
#if defined(__EMSCRIPTEN__)
    f->partialPresent_ = false;  // a canvas is shown whole
#else
    f->partialPresent_ = f->software_;
#endif
    f->painter_ = std::make_unique<Painter>(f->renderer_, fonts, f->software_, target, f->partialPresent_);
    f->painter_->SetDiskCache(engine.resources().diskCache());
    f->reportFirstFrame_ = std::getenv("ORCHARD_REPORT_FIRST_FRAME") != nullptr;
    // For the benchmark: the frames shown from that many seconds after the start, printed at the end.
    if (const char* from = std::getenv("ORCHARD_REPORT_FRAMES"))
        f->reportFrom_ = SDL_GetTicks64() + static_cast<Uint64>(std::max(0.0, std::atof(from)) * 1000) + 1;
    f->lastFrame_ = SDL_GetPerformanceCounter();
    return f;
}

bool WindowFrontEnd::MakeRenderer(engine::Engine& engine, RendererKind kind, std::string& error) {
    std::string why;
    bool software = kind == RendererKind::Software;
    if (kind == RendererKind::Automatic) {
        why = SoftwareGlReason(window_);
        software = !why.empty();
    }
    if (!software) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) {
            why = std::string("no accelerated renderer: ") + SDL_GetError();
        } else if (const std::string gl = GlRendererName(renderer_); kind == RendererKind::Automatic && SoftwareRasteriser(gl)) {
            why = "GL is " + gl;
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    if (!renderer_) {
        // The window's own surface: without this SDL would try GL to make one.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        engine.log().Info(std::string("renderer ") + info.name + (why.empty() ? "" : " (" + why + ")"));
    }
    return true;
}

WindowFrontEnd::~WindowFrontEnd() {
    if (reportFrom_)
        std::fprintf(stderr, "orchard: presented %lld frames, %lld pixels\n", static_cast<long long>(reported_),
                     static_cast<long long>(presentedPixels_));
    // The place is kept for the next start; only a window that opened has one.
    if (window_ && renderer_ && engine_) SaveWindowPlace(engine_->prefs(), place());
    controllers_.reset();
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

engine::Vec2 WindowFrontEnd::ToGame(float x, float y) const { return {x, screen_.y - y}; }

engine::Vec2 WindowFrontEnd::FingerToGame(float nx, float ny) const {
    // SDL's renderer has already made finger positions fractions of the game's letterboxed
    // area (it does so for every renderer with a logical size); only the scale is left.
    return ToGame(nx * screen_.x, ny * screen_.y);
}

void WindowFrontEnd::SetPaused(engine::Engine& engine, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    engine.SetPaused(paused);
    // No sound plays while the game stands still; what was playing goes on from where it stopped.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }
}

bool WindowFrontEnd::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

int WindowFrontEnd::controllers() const { return controllers_ ? controllers_->connected() : 0; }

WindowPlace WindowFrontEnd::place() const {
    WindowPlace p = windowed_;
    p.fullscreen = fullscreen();
    return p;
}

void WindowFrontEnd::RememberPlace() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
}

void WindowFrontEnd::ToggleFullscreen() {
    const bool to = !fullscreen();
    if (to) RememberPlace();
    if (SDL_SetWindowFullscreen(window_, to ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        if (engine_) engine_->log().Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    if (!to) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    repaint_ = true;
    if (engine_) SaveWindowPlace(engine_->prefs(), place());
}

bool WindowFrontEnd::FullscreenKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (key.type == SDL_KEYUP) {
        if (enter && swallowedReturn_) {
            swallowedReturn_ = false;
            return true;
        }
        return sym == SDLK_F11;
    }
    if (sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT))) {
        swallowedReturn_ = enter;
        if (!key.repeat) ToggleFullscreen();
        return true;
    }
    return false;
}

void WindowFrontEnd::WindowEvent(engine::Engine& engine, const SDL_WindowEvent& ev) {
    switch (ev.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: repaint_ = true; break;  // what the window showed may be gone
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            repaint_ = true;
            hidden_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; break;
        default: break;
    }
    if (ev.event == SDL_WINDOWEVENT_MOVED || ev.event == SDL_WINDOWEVENT_SIZE_CHANGED) RememberPlace();
    SetPaused(engine, hidden_ || (options_.focusPause && unfocused_));
}

bool WindowFrontEnd::PollEvents(engine::Engine& engine) {
    // Every press goes to the engine, which hands it to an open native dialog first.
    Sleep();
    engine::Input& in = engine.input();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (controllers_ && controllers_->Handle(ev, in)) continue;
        switch (ev.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                WindowEvent(engine, ev.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                const engine::Vec2 at = ToGame(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                if (ev.button.button == SDL_BUTTON_LEFT) {
                    if (down) in.PointerDown(0, at);
                    else if (mouseDown_) in.PointerUp(0, at);
                    mouseDown_ = down;
                } else {
                    const int button = ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                    if (down) in.MouseButtonDown(button, at);
                    else in.MouseButtonUp(button, at);
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                const engine::Vec2 at = ToGame(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                if (mouseDown_) in.PointerMove(0, at);
                else in.MouseMove(at);
                break;
            }
            case SDL_FINGERDOWN: {
                const engine::Vec2 at = FingerToGame(ev.tfinger.x, ev.tfinger.y);
                int id = 0;  // the lowest free touch number, so the first finger is touch 0
                while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
                fingers_[ev.tfinger.fingerId] = id;
                in.PointerDown(id, at);
                break;
            }
            case SDL_FINGERMOTION:
                if (auto it = fingers_.find(ev.tfinger.fingerId); it != fingers_.end())
                    in.PointerMove(it->second, FingerToGame(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (auto it = fingers_.find(ev.tfinger.fingerId); it != fingers_.end()) {
                    in.PointerUp(it->second, FingerToGame(ev.tfinger.x, ev.tfinger.y));
                    fingers_.erase(it);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (FullscreenKey(ev.key) || ev.key.repeat) break;
                if (auto key = KeyOf(ev.key.keysym.sym)) {
                    if (ev.type == SDL_KEYDOWN) in.KeyDown(*key);
                    else in.KeyUp(*key);
                }
                break;
            case SDL_TEXTINPUT: in.TextInput(ev.text.text); break;
            default: break;
        }
    }
    return true;
}

void WindowFrontEnd::Present(engine::Engine& engine) {
    const bool repaint = repaint_ || presented_ == 0;
    plan_ = pacer_.Plan(engine, repaint);
    repaint_ = false;
    planned_ = true;
    // Once the screen rests, the pictures it shows at the window's size are worth keeping.
    if (!plan_.paint && plan_.sleep != 0.0) painter_->KeepShown();
    // A frame that moved by less than a pixel draws what is shown already.
    if (!plan_.paint || !painter_->Draw(pacer_.shown(), repaint ? Repaint::All : Repaint::Changed)) return;
    PresentDamage();
    ++presented_;
    if (reportFirstFrame_) {
        reportFirstFrame_ = false;
        const auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        std::fprintf(stderr, "orchard: first frame presented at %.6f\n", now);
    }
}

// A software renderer draws into the window's surface, which keeps its pixels: only the
// rectangles repainted go to the display. A renderer that swaps buffers shows whole frames.
void WindowFrontEnd::PresentDamage() {
    const std::vector<SDL_Rect>& damage = painter_->damage();
    shownRects_ = damage;
    if (reportFrom_ && SDL_GetTicks64() >= reportFrom_) {
        ++reported_;
        for (const SDL_Rect& r : damage) presentedPixels_ += static_cast<std::int64_t>(r.w) * r.h;
    }
    if (!partialPresent_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_RenderFlush(renderer_);
    if (SDL_UpdateWindowSurfaceRects(window_, damage.data(), static_cast<int>(damage.size())) != 0) SDL_RenderPresent(renderer_);
}

void WindowFrontEnd::Sleep() {
    slept_ = 0;
#ifdef __EMSCRIPTEN__
    // The browser calls each frame at its display's pace and must never be kept waiting; the
    // page leaves out its frames while the plan sleeps, and that time counts as slept.
    if (planned_ && plan_.sleep && *plan_.sleep > 0) slept_ = *plan_.sleep;
    planned_ = false;
    return;
#endif
    if (!planned_) return;
    planned_ = false;
    if (!plan_.sleep) {
        SDL_WaitEvent(nullptr);  // paused: only an event (focus back, a close) brings the next frame
        return;
    }
    if (*plan_.sleep > 0) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(*plan_.sleep * 1000)));  // never short of the wake-up
        slept_ = *plan_.sleep;
        return;
    }
    // The display's pace, measured: a present that waits for the display leaves nothing to
    // wait here, and software renderers claim vsync without waiting.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
}

double WindowFrontEnd::FrameTime() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastFrame_ = now;
    // A sleep the pacer asked for is no stall: its time counts, or waits would end late.
    return std::clamp(dt, 0.001, kStallSeconds + slept_);
}

bool WindowFrontEnd::Screenshot(engine::Engine& engine, const std::string& file, std::string& error) {
    // Draw the frame once more into a texture of the device's size, so that the picture has
    // the game's pixels whatever the window's size.
    const int w = static_cast<int>(screen_.x), h = static_cast<int>(screen_.y);
    SDL_Texture* target = SDL_CreateTexture(renderer_, painter_->textureFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Surface* pixels = nullptr;
    if (target && SDL_SetRenderTarget(renderer_, target) == 0) {
        CollectDrawList(engine, list_);
        painter_->Draw(list_);
        pixels = ReadPixels(renderer_, w, h);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    if (target) SDL_DestroyTexture(target);
    if (!pixels) {
        error = std::string("cannot read the window's pixels: ") + SDL_GetError();
        return false;
    }
    const bool ok = SavePng(pixels, file, error);
    SDL_FreeSurface(pixels);
    return ok;
}

}  // namespace orchard::sdl
