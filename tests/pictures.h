// Pictures for the tests: BMP files written byte by byte, so that a test can
// also cut them short or spoil their headers, and pixels read back from surfaces.
#pragma once

#include <SDL/SDL.h>

#include <functional>
#include <iosfwd>
#include <string>

struct Rgb {
    Uint8 r, g, b;
    bool operator==(const Rgb &other) const { return r == other.r && g == other.g && b == other.b; }
};

const Rgb CYAN = {0, 0xFF, 0xFF};
const Rgb WHITE = {0xFF, 0xFF, 0xFF};
const Rgb RED = {0xD0, 0x20, 0x20};

// The stand-in sprite: a red square from (4, 4) to (15, 15) on cyan
Rgb test_dot(int x, int y);
const int TEST_DOT_INSET = 4;
const int TEST_DOT_SIDE = 12;

// Where a sprite stands: its top-left corner
struct Spot {
    int x, y;
    bool operator==(const Spot &other) const { return x == other.x && y == other.y; }
};

// Where the stand-in sprite stands, from the rectangle its red square shows in
Spot test_dot_spot(const SDL_Rect &square);

// An uncompressed 24-bit BMP of the given size
std::string bmp24(int width, int height, const std::function<Rgb(int, int)> &colour);

// An 8-bit RGB PNG of the given size
std::string png24(int width, int height, const std::function<Rgb(int, int)> &colour);

// `bytes` with the little-endian field of `size` bytes at `offset` set to `value`
std::string patched(std::string bytes, size_t offset, Uint32 value, int size);

void write_file(const std::string &path, const std::string &bytes);

Rgb pixel_at(SDL_Surface *surface, int x, int y);

// The smallest rectangle holding every marked pixel of an area (w = 0 if none)
SDL_Rect bounds_where(int width, int height, const std::function<bool(int, int)> &marked);

// The smallest rectangle holding every pixel unlike `background` (w = 0 if none)
SDL_Rect bounds_unlike(SDL_Surface *surface, Rgb background);

// True if any pixel of the surface has this colour
bool has_colour(SDL_Surface *surface, Rgb colour);

std::ostream &operator<<(std::ostream &out, const Rgb &colour);
std::ostream &operator<<(std::ostream &out, const Spot &spot);
