/*
 * Stands between the game and SDL by way of the linker's wrap option: the game's calls land in the
 * `__wrap_` functions, and the `__real_` names reach the library. Most wrappers log their name,
 * then either fail on request or pass the call on. One shared record, `sdl`, holds the script, the
 * log and a simulated clock. Its count of successful flips is the frame number, which picks the
 * events, held keys and work time in force. Time moves on when the clock is read or the screen
 * filled.
 */
#include "fake_sdl.h"

#include <SDL/SDL_image.h>

#include <gtest/gtest.h>

#include <ctime>
#include <sched.h>
#include <unistd.h>

// The game's entry point, renamed in the test binaries
int vellarin_main(int argc, char *args[]);

namespace fake {

Sdl sdl;

namespace {

// A script that never quits would spin forever: end it, and fail the test
const int RUNAWAY_FRAMES = 2000;

void log(const std::string &call) {
    sdl.calls.push_back(call);
}

std::string event_name(Uint8 type) {
    switch (type) {
    case SDL_QUIT:
        return "QUIT";
    case SDL_KEYDOWN:
        return "KEYDOWN";
    case SDL_KEYUP:
        return "KEYUP";
    case SDL_MOUSEMOTION:
        return "MOUSEMOTION";
    default:
        return std::to_string(type);
    }
}

// The keys of the frame being polled are what SDL reports from its first poll on
void enter_frame(int frame) {
    // Marks the frame as entered, so its later polls neither reload the keys nor start its events
    // again.
    sdl.polled_frame = frame;
    sdl.next_event = 0;
    std::fill(std::begin(sdl.keys), std::end(sdl.keys), 0);
    if (frame < static_cast<int>(sdl.script.size())) {
        for (SDLKey key : sdl.script[frame].held) {
            sdl.keys[key] = 1;
        }
    }
}

} // namespace

void reset() {
    // Replaces everything at once, including an `on_flip` callback that may refer to a finished
    // test's local variables.
    sdl = Sdl();
}

std::vector<std::string> trace() {
    std::vector<std::string> folded;
    // Folds runs of equal calls: Ticks, Ticks, Ticks, Flip becomes "Ticks*3", "Flip". `j` always
    // passes `i`, since the first comparison is of a call with itself, so the loop ends.
    for (size_t i = 0; i < sdl.calls.size();) {
        size_t j = i;
        while (j < sdl.calls.size() && sdl.calls[j] == sdl.calls[i]) {
            ++j;
        }
        folded.push_back(j - i == 1 ? sdl.calls[i] : sdl.calls[i] + "*" + std::to_string(j - i));
        i = j;
    }
    return folded;
}

int run_game(std::vector<std::string> args) {
    std::vector<char *> argv;
    for (std::string &arg : args) {
        argv.push_back(arg.data());
    }
    // C's convention ends `argv` with a null pointer that `argc` does not count.
    argv.push_back(nullptr);
    return vellarin_main(static_cast<int>(args.size()), argv.data());
}

} // namespace fake

void fill(SDL_Surface *surface, Rgb colour) {
    // Calls the real function directly, so a test's own painting is neither logged nor charged as
    // frame work.
    __real_SDL_FillRect(surface, nullptr,
                        SDL_MapRGB(surface->format, colour.r, colour.g, colour.b));
}

using fake::sdl;

extern "C" {

SDL_Surface *__real_SDL_DisplayFormat(SDL_Surface *surface);
void __real_SDL_FreeSurface(SDL_Surface *surface);
int __real_SDL_SetColorKey(SDL_Surface *surface, Uint32 flag, Uint32 key);
int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);
int __real_SDL_Flip(SDL_Surface *screen);
void __real_SDL_WM_SetCaption(const char *title, const char *icon);
SDL_Surface *__real_IMG_Load(const char *file);
void __real_SDL_Delay(Uint32 ms);
int __real_nanosleep(const struct timespec *req, struct timespec *rem);
int __real_usleep(useconds_t usec);
int __real_sched_yield(void);

int __wrap_SDL_Init(Uint32 flags) {
    fake::log("Init");
    return sdl.fail_init ? -1 : __real_SDL_Init(flags);
}

void __wrap_SDL_Quit(void) {
    fake::log("Quit");
    __real_SDL_Quit();
}

SDL_Surface *__wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    fake::log("SetVideoMode");
    return sdl.fail_video_mode ? nullptr : __real_SDL_SetVideoMode(width, height, bpp, flags);
}

void __wrap_SDL_WM_SetCaption(const char *title, const char *icon) {
    fake::log("SetCaption");
    __real_SDL_WM_SetCaption(title, icon);
}

SDL_Surface *__wrap_IMG_Load(const char *file) {
    fake::log("Load");
    SDL_Surface *surface = __real_IMG_Load(file);
    if (surface != nullptr) {
        sdl.loaded.push_back(surface);
    }
    return surface;
}

SDL_Surface *__wrap_SDL_DisplayFormat(SDL_Surface *surface) {
    fake::log("DisplayFormat");
    return sdl.fail_display_format ? nullptr : __real_SDL_DisplayFormat(surface);
}

void __wrap_SDL_FreeSurface(SDL_Surface *surface) {
    fake::log("FreeSurface");
    // Noted before the surface goes, null included; afterwards the pointer is good only for
    // comparison.
    sdl.freed.push_back(surface);
    __real_SDL_FreeSurface(surface);
}

int __wrap_SDL_SetColorKey(SDL_Surface *surface, Uint32 flag, Uint32 key) {
    fake::log("SetColorKey");
    sdl.colorkey_flags = flag;
    return __real_SDL_SetColorKey(surface, flag, key);
}

Uint32 __wrap_SDL_GetTicks(void) {
    fake::log("Ticks");
    // Returns the time before the step. With a step of 1 and no work, a frame started at 100 waits
    // through readings 101 to 150, which is 50 readings for the game's 50 ms.
    Uint32 reading = sdl.now;
    sdl.now += sdl.tick_step;
    return reading;
}

int __wrap_SDL_PollEvent(SDL_Event *event) {
    if (sdl.polled_frame != sdl.flips) {
        fake::enter_frame(sdl.flips);
    }
    if (sdl.flips >= fake::RUNAWAY_FRAMES) {
        ADD_FAILURE() << "the game ran " << sdl.flips << " frames without quitting";
        event->type = SDL_QUIT;
        return 1;
    }
    const std::vector<Uint8> none;
    const std::vector<Uint8> &events =
        sdl.flips < static_cast<int>(sdl.script.size()) ? sdl.script[sdl.flips].events : none;
    if (sdl.next_event >= events.size()) {
        fake::log("Poll:none");
        return 0;
    }
    // Only the type is filled in; the event's other fields keep whatever they held.
    event->type = events[sdl.next_event++];
    fake::log("Poll:" + fake::event_name(event->type));
    return 1;
}

Uint8 *__wrap_SDL_GetKeyState(int *numkeys) {
    fake::log("KeyState");
    if (numkeys != nullptr) {
        *numkeys = SDLK_LAST;
    }
    return sdl.keys;
}

int __wrap_SDL_FillRect(SDL_Surface *dst, SDL_Rect *dstrect, Uint32 color) {
    fake::log("Fill");
    if (sdl.flips < static_cast<int>(sdl.script.size())) {
        // The game fills between starting its timer and waiting, so this work shortens the wait:
        // 20 ms leaves 30 readings of step 1 instead of 50.
        sdl.now += sdl.script[sdl.flips].work_ms;
    }
    return __real_SDL_FillRect(dst, dstrect, color);
}

int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
    fake::log("Blit");
    if (dstrect != nullptr) {
        // Copied before the real blit, which writes the clipped rectangle back into `dstrect`.
        sdl.blits.push_back(*dstrect);
    }
    return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}

int __wrap_SDL_Flip(SDL_Surface *screen) {
    fake::log("Flip");
    // A failed flip is logged but neither shown to `on_flip` nor counted as a frame.
    if (sdl.flips == sdl.fail_flip_in_frame) {
        return -1;
    }
    if (sdl.on_flip) {
        sdl.on_flip(screen);
    }
    // Raised after the callback, which therefore still sees the current frame's number, counted
    // from 0. The next poll notices the change and loads the new frame's keys.
    ++sdl.flips;
    return __real_SDL_Flip(screen);
}

// The frame cap must spin on the clock: any way of sleeping is counted
void __wrap_SDL_Delay(Uint32 ms) {
    ++sdl.sleeps;
    __real_SDL_Delay(ms);
}

int __wrap_nanosleep(const struct timespec *req, struct timespec *rem) {
    ++sdl.sleeps;
    return __real_nanosleep(req, rem);
}

int __wrap_usleep(useconds_t usec) {
    ++sdl.sleeps;
    return __real_usleep(usec);
}

int __wrap_sched_yield(void) {
    ++sdl.sleeps;
    return __real_sched_yield();
}
}
