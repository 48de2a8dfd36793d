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

// The dot, in pixels and frames
const int DOT_SIZE = 20;
const int WALK_SPEED = 10;
const int JUMP_SPEED = 30;
const int GRAVITY = 5;

//------------------------------------------------------------------------------
// Program-wide variables
//------------------------------------------------------------------------------
SDL_Surface *dot = NULL;
SDL_Surface *screen = NULL;
SDL_Event event = {};

//------------------------------------------------------------------------------
// Classes
//------------------------------------------------------------------------------

// The player's sprite: walks on the bottom edge and jumps
class Dot {
  private:
    Sint32 x;
    Sint32 y;
    Sint32 xVel;
    Sint32 yVel;

  public:
    // From take-off until a vertical step is undone at an edge
    bool jumping;

    Dot();

    void handle_input();
    void show();
};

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

    // A spoilt BMP header can come back from the classic SDL as a surface of
    // no depth or of negative height: that is no picture, and converting or
    // drawing it could take gigabytes or read past its pixels.
    if (loadedImage->format->BitsPerPixel == 0 || loadedImage->w <= 0 || loadedImage->h <= 0) {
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
// Dot
//------------------------------------------------------------------------------
Dot::Dot() : x(0), y(WINDOW_HEIGHT - DOT_SIZE), xVel(0), yVel(0), jumping(false) {}

// Reads which arrows are held, not the event: it runs once for every event
// polled. In the air the velocities stay as they were at take-off.
void Dot::handle_input() {
    Uint8 *keystates = SDL_GetKeyState(NULL);

    if (!jumping) {
        yVel = 0;
        xVel = 0;
    }
    if (keystates[SDLK_LEFT] && !jumping) {
        xVel = -WALK_SPEED;
    }
    if (keystates[SDLK_RIGHT] && !jumping) {
        xVel = WALK_SPEED;
    }
    if (keystates[SDLK_UP] && !jumping) {
        yVel = -JUMP_SPEED;
        jumping = true;
    }
}

// A step that would cross an edge is undone whole; undoing a vertical one
// lands the dot.
void Dot::show() {
    x += xVel;
    if (x < 0 || x + DOT_SIZE > WINDOW_WIDTH) {
        x -= xVel;
    }

    Sint32 previousY = y;
    y += yVel;
    if (jumping) {
        yVel += GRAVITY;
    }
    if (y < 0 || y + DOT_SIZE > WINDOW_HEIGHT) {
        y = previousY;
        jumping = false;
    }

    apply_surface(x, y, dot, screen, NULL);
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
    Dot myDot;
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
            myDot.handle_input();
            if (event.type == SDL_QUIT) {
                quit = true;
            }
        }

        SDL_FillRect(screen, &screen->clip_rect, SDL_MapRGB(screen->format, 0xFF, 0xFF, 0xFF));
        myDot.show();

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
