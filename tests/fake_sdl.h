// A test layer around the SDL calls the game makes.
//
// The test binaries are linked with -Wl,--wrap=NAME for each call below, so
// the game's calls land here. Most are passed on to the real SDL (running on
// its dummy video driver), but logged; the clock, the event queue and the
// keyboard state are the test's own, and any start-up step can be made to fail.
#pragma once

#include "pictures.h"

#include <SDL/SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace fake {

// What happens in one frame of the game, counted by the flips before it
struct Frame {
    std::vector<Uint8> events; // event types polled, in order
    std::vector<SDLKey> held;  // keys reported held while they are polled
    Uint32 work_ms = 0;        // clock time the frame's drawing takes
};

struct Sdl {
    bool fail_init = false;
    bool fail_video_mode = false;
    bool fail_display_format = false;
    int fail_flip_in_frame = -1;

    std::vector<Frame> script;

    Uint32 now = 0;       // the clock SDL_GetTicks reads
    Uint32 tick_step = 1; // how far the clock moves at each reading

    // Called with the screen just before each successful flip
    std::function<void(SDL_Surface *)> on_flip;

    // What the game did
    std::vector<std::string> calls;
    std::vector<SDL_Rect> blits; // destination of each blit, as passed
    std::vector<SDL_Surface *> loaded;
    std::vector<SDL_Surface *> freed;
    Uint32 colorkey_flags = 0;
    int flips = 0;
    int sleeps = 0;

    // Internal
    int polled_frame = -1;
    size_t next_event = 0;
    Uint8 keys[SDLK_LAST] = {};
};

extern Sdl sdl;

// Starts a test afresh: no failures, an empty script, the clock at 0
void reset();

// The calls as a list with each run of repeats folded, e.g. "Ticks*50"
std::vector<std::string> trace();

// Runs the game's entry point (renamed for the tests) with these arguments
int run_game(std::vector<std::string> args = {"vellarin"});

} // namespace fake

// Paints a whole surface without the game's fill being counted
void fill(SDL_Surface *surface, Rgb colour);

// The real SDL behind the wrapped calls
extern "C" {
int __real_SDL_Init(Uint32 flags);
void __real_SDL_Quit(void);
SDL_Surface *__real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
int __real_SDL_FillRect(SDL_Surface *dst, SDL_Rect *dstrect, Uint32 color);
}
