/*
 * Opens an SDL2 window with an OpenGL 3.3 core context and turns SDL's events into the program's
 * own input events. Open builds the window in stages and gives back null if the video part fails,
 * while missing controller support is only logged. ApplyResolution carries size requests to the
 * window and writes the real drawable size into ScreenState, which PumpEvents then uses to scale
 * pointer positions. Positions are queued in drawable pixels with y counted up from the bottom
 * edge. Maps of open controllers and active fingers last from one pump to the next.
 */
#include "platform/render/gl_window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/input/input_state.h"
#include "platform/input/screen.h"

namespace bf {

namespace {
// Gives None for a key without a mapping, and PumpEvents drops those. The three range cases add an
// offset to the first code, so SDLK_c becomes KeyCode::A + 2. This needs the letters, digits and
// function keys to stay consecutive in KeyCode.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_MINUS:
      return KeyCode::Minus;
    case SDLK_EQUALS:
      return KeyCode::Equals;
    case SDLK_COMMA:
      return KeyCode::Comma;
    case SDLK_PERIOD:
      return KeyCode::Period;
    case SDLK_SLASH:
      return KeyCode::Slash;
    case SDLK_SEMICOLON:
      return KeyCode::Semicolon;
    case SDLK_QUOTE:
      return KeyCode::Quote;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    case SDLK_LEFTBRACKET:
      return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET:
      return KeyCode::RightBracket;
    case SDLK_BACKSLASH:
      return KeyCode::Backslash;
    default:
      return KeyCode::None;
  }
}

InputEvent Event(InputEvent::Kind kind, int id, Vector2 pos) {
  InputEvent e;
  e.kind = kind;
  e.id = id;
  e.position = pos;
  return e;
}

// Checks only that a variable exists, so one set to an empty string still counts as a display.
bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }
}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const WindowOptions& o) {
  // Without a display, Mesa can still draw offscreen through EGL.
  if (!HaveDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Stops SDL from making mouse events out of touches and touches out of mouse events. Otherwise
  // one tap would be queued both as a touch and as a click.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warn(std::string("no window: ") + SDL_GetError());
    return nullptr;
  }
  // From here on, the destructor cleans up whatever has been stored in w when Open returns early.
  std::unique_ptr<GlWindow> w(new GlWindow());
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // A screenshot path hides the window even if the options don't ask for it, and a hidden window
  // ignores the fullscreen option.
  bool hidden = o.hidden || !o.screenshotPath.empty();
  if (hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen && !hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                o.height, flags);
  if (!w->window_) {
    Log::Warn(std::string("no window: ") + SDL_GetError());
    // The destructor quits the video subsystem only when window_ is set, so this path has to
    // balance the init itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    Log::Warn(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
    // Here window_ is set, so destroying w also destroys the window and quits the video subsystem.
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Must come before SetVSync, which reads hidden_ to keep vsync off for a hidden window. The swap
  // interval also applies to the current context, hence the MakeCurrent above.
  w->hidden_ = hidden;
  w->SetVSync(o.vsync);
  // SDL may switch text input on by itself during video start-up, so it is turned off until
  // SetTextInput asks for it.
  SDL_StopTextInput();
  // Game controllers are welcome but not needed.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    w->controllers_ = true;
  else
    Log::Info(std::string("no game controllers: ") + SDL_GetError());
  return w;
}

// Releases in reverse order of creation: pads before their subsystem, the context before its
// window. Each step checks its own member, so a window that Open left half built is handled too.
GlWindow::~GlWindow() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last user shuts SDL down completely (it also lets go of its desktop-bus link).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

// The `which` field changes meaning: for an added device it is a device index, for a removed one
// an instance id. Pads are therefore stored under the instance id, so that the removal event can
// find them.
void GlWindow::OnControllerChange(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
    if (!pad) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    pads_[id] = pad;
    Log::Info(std::string("game controller connected: ") +
              (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
    return;
  }
  auto it = pads_.find(e.cdevice.which);
  if (it == pads_.end()) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
  pads_.erase(it);
  Log::Info("game controller disconnected");
}

void GlWindow::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

void GlWindow::SetVSync(bool on) { SDL_GL_SetSwapInterval(on && !hidden_ ? 1 : 0); }

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::SetTextInput(bool on) {
  if (on == textInput_) return;
  textInput_ = on;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// The screen's size fields carry the request in and the drawable size out. Fullscreen uses the
// desktop's size, so the requested size is applied only in windowed mode, after fullscreen has
// been left.
void GlWindow::ApplyResolution(ScreenState& screen) {
  if (screen.resizeRequested) {
    screen.resizeRequested = false;
    SDL_SetWindowFullscreen(window_, screen.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!screen.fullScreen) SDL_SetWindowSize(window_, screen.width, screen.height);
  }
  int w = 0, h = 0;
  DrawableSize(w, h);
  // A zero size keeps the last good values.
  if (w > 0 && h > 0) screen.width = w, screen.height = h;
}

// Gives each SDL finger a small id on first sight and returns the same one until PumpEvents erases
// the entry at touch up. The next touch then gets a new number, even if SDL reuses its finger id.
int GlWindow::FingerId(long long sdlFinger) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  return fingers_[sdlFinger] = nextFinger_++;
}

// Empties the whole SDL queue on each call. A quit event makes the result false, but the events
// after it are still handled.
bool GlWindow::PumpEvents(InputState& input, ScreenState& screen) {
  bool open = true;
  int w = screen.width, h = screen.height;
  // Window points may differ from drawable pixels on high-density screens.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  float sx = static_cast<float>(w) / static_cast<float>(std::max(1, ww));
  float sy = static_cast<float>(h) / static_cast<float>(std::max(1, wh));
  // Scales window points to pixels and flips y. With an 800x600 window and a 1600x1200 drawable,
  // the point (100, 100) becomes (200, 1000).
  auto point = [&](float x, float y) { return Vector2(x * sx, static_cast<float>(h) - y * sy); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    using K = InputEvent::Kind;
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEMOTION:
        input.Queue(
            Event(K::MouseMove, 0, point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        // The move goes first so that the press or release takes effect at the click's own
        // position, as the button event itself carries none. Left is 0, right is 1 and every other
        // button is 2.
        input.Queue(
            Event(K::MouseMove, 0, point(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
        input.Queue(Event(e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, b, {}));
        break;
      }
      case SDL_MOUSEWHEEL:
        input.Queue(Event(K::MouseWheel, 0, {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, so they are multiplied by the
        // pixel size directly. At a height of 1200, a y of 0.25 becomes 900.
        Vector2 p(e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h));
        int id = FingerId(static_cast<long long>(e.tfinger.fingerId));
        K kind = e.type == SDL_FINGERDOWN ? K::TouchDown : e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
        input.Queue(Event(kind, id, p));
        // Erased only after the TouchUp is queued, so that it still carries the id of its
        // TouchDown.
        if (kind == K::TouchUp) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Repeats are not queued as key presses, so holding a key gives a single KeyDown.
        if (e.key.repeat) {
          // Held backspace keeps deleting.
          if (e.key.keysym.sym == SDLK_BACKSPACE) {
            InputEvent t = Event(K::Text, 0, {});
            t.text = "\b";
            input.Queue(t);
          }
          break;
        }
        InputEvent k = Event(e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, 0, {});
        k.key = MapKey(e.key.keysym.sym);
        if (k.key != KeyCode::None) input.Queue(k);
        break;
      }
      case SDL_TEXTINPUT: {
        InputEvent t = Event(K::Text, 0, {});
        // Holds the typed characters as UTF-8 after the keyboard layout is applied, separate from
        // the KeyDown of the same key.
        t.text = e.text.text;
        input.Queue(t);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.Queue(Event(K::FocusLost, 0, {}));
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        OnControllerChange(e);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        input.Queue(Event(e.type == SDL_CONTROLLERBUTTONDOWN ? K::PadButtonDown : K::PadButtonUp,
                          static_cast<int>(e.cbutton.button), {}));
        break;
      case SDL_CONTROLLERAXISMOTION: {
        // SDL's sticks point down for positive y; ours point up.
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        // Only the two stick y axes are negated, so a stick pushed fully up, about -32767 in SDL,
        // arrives as about 1. Triggers and x axes keep their sign.
        bool vertical =
            e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY;
        input.Queue(Event(K::PadAxis, static_cast<int>(e.caxis.axis), {vertical ? -v : v, 0}));
        break;
      }
      default:
        break;
    }
  }
  return open;
}

}  // namespace bf
