/*******************************************************************************
 *
 *   Vellarin - a dot that walks and jumps in a white window
 *
 *   One 640x480 window, redrawn 20 times per second until it is closed.
 *   The sprite is read from "dot.bmp" in the working directory; its cyan
 *   pixels are transparent. Failures end the program with status 1, silently.
 *
 ******************************************************************************/

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <string>

//------------------------------------------------------------------------------
// Constants
//------------------------------------------------------------------------------
const int WINDOW_WIDTH = 640;
const int WINDOW_HEIGHT = 480;
const int WINDOW_BPP = 32;

const int FRAME_RATE = 20;

//------------------------------------------------------------------------------
// Program-wide variables
//------------------------------------------------------------------------------
SDL_Surface *dot = NULL;
SDL_Surface *screen = NULL;
SDL_Event event;

//------------------------------------------------------------------------------
// Classes
//------------------------------------------------------------------------------

// A stopwatch on the SDL millisecond clock
class Timer {
  public:
    Timer();

    void start();
    void stop();
    void pause();
    void unpause();

    int get_ticks();

    bool is_started();
    bool is_paused();

  private:
    Sint32 startTicks;
    Sint32 pausedTicks;

    bool paused;
    bool started;
};

//------------------------------------------------------------------------------
// Images
//------------------------------------------------------------------------------

// Returns the picture converted to the display format with cyan as its colour
// key, or NULL. Only valid once the video mode is set.
SDL_Surface *load_image(std::string filename) {
    SDL_Surface *loadedImage = IMG_Load(filename.c_str());
    if (loadedImage == NULL) {
        return NULL;
    }

    // A BMP cut short inside its headers can come back from the classic SDL as
    // a surface of no depth and made-up size: that is no picture, and
    // converting it could take gigabytes.
    if (loadedImage->format->BitsPerPixel == 0) {
        SDL_FreeSurface(loadedImage);
        return NULL;
    }

    SDL_Surface *optimizedImage = SDL_DisplayFormat(loadedImage);
    SDL_FreeSurface(loadedImage);

    if (optimizedImage != NULL) {
        Uint32 colorkey = SDL_MapRGB(optimizedImage->format, 0, 0xFF, 0xFF);
        SDL_SetColorKey(optimizedImage, SDL_SRCCOLORKEY | SDL_RLEACCEL, colorkey);
    }

    return optimizedImage;
}

void apply_surface(int x, int y, SDL_Surface *source, SDL_Surface *destination, SDL_Rect *clip) {
    // A blit reads only the position of its destination rectangle
    SDL_Rect offset;
    offset.x = static_cast<Sint16>(x);
    offset.y = static_cast<Sint16>(y);

    SDL_BlitSurface(source, clip, destination, &offset);
}

//------------------------------------------------------------------------------
// Start-up and shutdown
//------------------------------------------------------------------------------
bool init() {
    if (SDL_Init(SDL_INIT_EVERYTHING) == -1) {
        return false;
    }

    screen = SDL_SetVideoMode(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_BPP, SDL_SWSURFACE);
    if (screen == NULL) {
        return false;
    }

    SDL_WM_SetCaption("Vellarin", NULL);

    return true;
}

bool load_files() {
    dot = load_image("dot.bmp");
    return dot != NULL;
}

void clean_up() {
    SDL_FreeSurface(dot);
    SDL_Quit();
}

//------------------------------------------------------------------------------
// Timer
//------------------------------------------------------------------------------
Timer::Timer() : startTicks(0), pausedTicks(0), paused(false), started(false) {}

void Timer::start() {
    started = true;
    paused = false;
    startTicks = static_cast<Sint32>(SDL_GetTicks());
}

void Timer::stop() {
    started = false;
    paused = false;
}

void Timer::pause() {
    if (started && !paused) {
        paused = true;
        pausedTicks = static_cast<Sint32>(SDL_GetTicks() - static_cast<Uint32>(startTicks));
    }
}

void Timer::unpause() {
    if (paused) {
        paused = false;
        startTicks = static_cast<Sint32>(SDL_GetTicks() - static_cast<Uint32>(pausedTicks));
        pausedTicks = 0;
    }
}

// Differences are taken on the unsigned clock, so a time measured across the
// clock's wrap-around after 49.7 days still comes out right.
int Timer::get_ticks() {
    if (!started) {
        return 0;
    }
    if (paused) {
        return pausedTicks;
    }
    return static_cast<Sint32>(SDL_GetTicks() - static_cast<Uint32>(startTicks));
}

bool Timer::is_started() {
    return started;
}

bool Timer::is_paused() {
    return paused;
}

//------------------------------------------------------------------------------
// Entry point
//------------------------------------------------------------------------------
int main([[maybe_unused]] int argc, [[maybe_unused]] char *args[]) {
    bool quit = false;
    Timer fps;

    if (!init()) {
        return 1;
    }
    if (!load_files()) {
        return 1;
    }

    while (!quit) {
        fps.start();

        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                quit = true;
            }
        }

        SDL_FillRect(screen, &screen->clip_rect, SDL_MapRGB(screen->format, 0xFF, 0xFF, 0xFF));

        if (SDL_Flip(screen) == -1) {
            return 1;
        }

        // Busy-wait out the rest of the frame: the clock is read at least once
        while (fps.get_ticks() < 1000 / FRAME_RATE) {
        }
    }

    clean_up();

    return 0;
}
