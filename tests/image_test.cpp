// Loading the sprite and drawing surfaces.
#include "game.h"

#include <vector>

namespace {

// Not one of SWATCHES, so a magenta pixel after the blit can only be background that was left
// alone.
const Rgb MAGENTA = {0xFF, 0x00, 0xFF};

// One row of colours; only the first, exact cyan, is the transparent one
const std::vector<Rgb> SWATCHES = {
    CYAN,
    {0x00, 0xFE, 0xFF},
    {0x01, 0xFF, 0xFF},
    {0x00, 0xFF, 0xFE},
    {0, 0, 0},
    WHITE,
    RED,
    {0x00, 0x00, 0xFF},
    {0x00, 0xFF, 0x00},
    CYAN,
};

// Opens the screen first, because loading converts pictures to its format and drawing needs a
// target. The start-up calls are then cleared from the log, so each trace begins with the test's
// own first call.
class ImageTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(init());
        fake::sdl.calls.clear();
    }
};

// Three swatches miss cyan by one step in a single channel. They must be drawn, which shows that
// the key is matched exactly and survives the conversion to the screen's format.
TEST_F(ImageTest, CyanPixelsAreNotDrawnAndAllOthersAre) {
    // Ten pixels make 30 bytes of colour, padded to 32, so the second row is right only if the
    // loader skips the padding.
    write_file("swatches.bmp",
               bmp24(static_cast<int>(SWATCHES.size()), 2, [](int x, int) { return SWATCHES[x]; }));
    SDL_Surface *picture = load_image("swatches.bmp");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->format->BitsPerPixel, screen->format->BitsPerPixel);
    EXPECT_EQ(fake::sdl.colorkey_flags, Uint32(SDL_SRCCOLORKEY | SDL_RLEACCEL));

    fill(screen, MAGENTA);
    apply_surface(100, 50, picture, screen, NULL);
    for (size_t i = 0; i < SWATCHES.size(); ++i) {
        // Where the swatch is cyan the backdrop must show through; elsewhere the swatch itself
        // must be there.
        Rgb expected = SWATCHES[i] == CYAN ? MAGENTA : SWATCHES[i];
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(pixel_at(screen, 100 + static_cast<int>(i), 50 + row), expected)
                << "swatch " << i << " row " << row;
        }
    }
    SDL_FreeSurface(picture);
}

// The game asks for a run-length accelerated colour key; SDL 1.2 on top of
// SDL2 takes the colour key but ignores the acceleration
TEST_F(ImageTest, ColourKeyIsSetAndRunLengthAcceleratedWhereSdlDoesThat) {
    // load_files leaves its surface in the global dot, which this test has to free itself.
    ASSERT_TRUE(load_files());
    EXPECT_TRUE(dot->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ((dot->flags & SDL_RLEACCELOK) != 0, !on_sdl12_compat());
    SDL_FreeSurface(dot);
}

// The test script names the SDL 1.2 it means each run to use
TEST(SdlInUse, IsTheOneTheRunAskedFor) {
    const char *expected = std::getenv("VELLARIN_EXPECT_SDL");
    if (expected == nullptr) {
        GTEST_SKIP() << "VELLARIN_EXPECT_SDL is not set";
    }
    EXPECT_EQ(on_sdl12_compat() ? "compat" : "classic", std::string(expected));
}

// Seven pixels take 21 bytes in a row padded to 24, so a box exactly 7 wide also shows that the
// padding is not taken for pixels.
TEST_F(ImageTest, PictureWithoutCyanIsAnOpaqueRectangle) {
    write_file("solid.bmp", bmp24(7, 5, [](int, int) { return RED; }));
    SDL_Surface *picture = load_image("solid.bmp");
    ASSERT_NE(picture, nullptr);
    fill(screen, WHITE);
    apply_surface(30, 40, picture, screen, NULL);
    SDL_Rect drawn = bounds_unlike(screen, WHITE);
    EXPECT_EQ(drawn.x, 30);
    EXPECT_EQ(drawn.y, 40);
    EXPECT_EQ(drawn.w, 7);
    EXPECT_EQ(drawn.h, 5);
    SDL_FreeSurface(picture);
}

// The file's own surface is freed once converted, and the caller gets the copy
TEST_F(ImageTest, FreesTheSurfaceReadFromTheFile) {
    SDL_Surface *picture = load_image("dot.bmp");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(fake::sdl.loaded.size(), 1u);
    // Compared before the picture is freed below, since that call goes through the same log.
    EXPECT_EQ(fake::sdl.freed, std::vector<SDL_Surface *>{fake::sdl.loaded[0]});
    EXPECT_EQ(fake::trace(),
              (std::vector<std::string>{"Load", "DisplayFormat", "FreeSurface", "SetColorKey"}));
    SDL_FreeSurface(picture);
}

// The trace must end at FreeSurface: with no converted surface there is nothing to set a colour
// key on.
TEST_F(ImageTest, FailedConversionGivesNullAndStillFreesWhatWasRead) {
    fake::sdl.fail_display_format = true;
    EXPECT_EQ(load_image("dot.bmp"), nullptr);
    ASSERT_EQ(fake::sdl.loaded.size(), 1u);
    EXPECT_EQ(fake::sdl.freed, std::vector<SDL_Surface *>{fake::sdl.loaded[0]});
    EXPECT_EQ(fake::trace(), (std::vector<std::string>{"Load", "DisplayFormat", "FreeSurface"}));
}

struct PlaceCase {
    const char *name;
    int x, y;
    SDL_Rect drawn; // where the stand-in sprite's red square shows
};

// GoogleTest finds this overload by argument type and prints the case's name instead of dumping
// its bytes.
void PrintTo(const PlaceCase &c, std::ostream *out) {
    *out << c.name;
}

// Positions are kept in 16 bits, so those beyond wrap around
const PlaceCase PLACE_CASES[] = {
    {"top left corner", 0, 0, {4, 4, 12, 12}},
    {"middle", 300, 200, {304, 204, 12, 12}},
    {"bottom right limit", 620, 460, {624, 464, 12, 12}},
    {"partly off the top left", -10, -8, {0, 0, 6, 8}},
    {"partly off the bottom right", 634, 474, {638, 478, 2, 2}},
    {"wraps past 32767", 65536 + 100, 7, {104, 11, 12, 12}},
    {"wraps below -32768", 50 - 65536, 65536, {54, 4, 12, 12}},
};

class PlaceTest : public ImageTest, public testing::WithParamInterface<PlaceCase> {};

// The sprite's red square covers columns and rows 4 to 15. At x = -10 it lands on columns -6 to 5,
// of which 0 to 5 are visible, hence a width of 6. At x = 65636 the position wraps to 100 and the
// square starts at 104.
TEST_P(PlaceTest, DrawsWithTheTopLeftCornerAtThePosition) {
    SDL_Surface *picture = load_image("dot.bmp");
    ASSERT_NE(picture, nullptr);
    fill(screen, WHITE);
    apply_surface(GetParam().x, GetParam().y, picture, screen, NULL);
    // Any pixel that is not white counts, so drawing the cyan border would widen the box from 12
    // to 20.
    SDL_Rect drawn = bounds_unlike(screen, WHITE);
    const SDL_Rect &want = GetParam().drawn;
    EXPECT_EQ(drawn.x, want.x);
    EXPECT_EQ(drawn.y, want.y);
    EXPECT_EQ(drawn.w, want.w);
    EXPECT_EQ(drawn.h, want.h);
    EXPECT_FALSE(has_colour(screen, CYAN));
    SDL_FreeSurface(picture);
}

// Test names may hold only letters, digits and underscores, so case_name turns the spaces and
// minus signs into underscores.
INSTANTIATE_TEST_SUITE_P(Positions, PlaceTest, testing::ValuesIn(PLACE_CASES),
                         case_name<PlaceCase>);

struct BadFileCase {
    const char *name;
    std::string bytes;
};

void PrintTo(const BadFileCase &c, std::ostream *out) {
    *out << c.name;
}

// Must stay above BAD_FILES, which is built from it at start-up in order of definition. It is 1254
// bytes long: 54 of headers and 20 rows of 60.
const std::string GOOD_BMP = bmp24(20, 20, test_dot);

// The cuts walk through the 14-byte file header, the 40-byte info header and the pixels. The one
// at 54 + 600 keeps ten of the twenty rows.
const BadFileCase BAD_FILES[] = {
    {"empty", ""},
    {"garbage", "this is not a picture at all, only some text\n"},
    {"cut inside the file header", GOOD_BMP.substr(0, 10)},
    {"cut after the signature", GOOD_BMP.substr(0, 2)},
    {"cut before the pixel offset", GOOD_BMP.substr(0, 6)},
    {"cut before the info header", GOOD_BMP.substr(0, 14)},
    {"cut before the width", GOOD_BMP.substr(0, 18)},
    {"cut before the height", GOOD_BMP.substr(0, 22)},
    {"cut before the depth", GOOD_BMP.substr(0, 26)},
    {"cut inside the info header", GOOD_BMP.substr(0, 30)},
    {"cut after the headers", GOOD_BMP.substr(0, 54)},
    {"cut inside the pixels", GOOD_BMP.substr(0, 54 + 600)},
    {"one byte short", GOOD_BMP.substr(0, GOOD_BMP.size() - 1)},
};

class BadFileTest : public GameTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, LoadsNothingAndTheGameEndsWithStatusOne) {
    write_file("dot.bmp", GetParam().bytes);
    ASSERT_TRUE(init());
    EXPECT_EQ(load_image("dot.bmp"), nullptr);
    EXPECT_FALSE(load_files());

    // The loader has been tried directly; now the whole game runs on the same file, with the log
    // and flip count back at zero.
    fake::reset();
    EXPECT_EQ(run_quietly(), 1);
    EXPECT_EQ(fake::sdl.flips, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, testing::ValuesIn(BAD_FILES), case_name<BadFileCase>);

TEST_F(ImageTest, MissingFileLoadsNothing) {
    std::filesystem::remove("dot.bmp");
    EXPECT_EQ(load_image("dot.bmp"), nullptr);
    EXPECT_FALSE(load_files());
    EXPECT_EQ(dot, nullptr);
}

// The second load runs in an empty subdirectory and must fail, which shows that the path is
// resolved against the current directory at each call.
TEST_F(ImageTest, SpriteIsReadFromTheWorkingDirectory) {
    ASSERT_TRUE(load_files());
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->w, 20);
    EXPECT_EQ(dot->h, 20);

    std::filesystem::create_directory("elsewhere");
    std::filesystem::current_path("elsewhere");
    SDL_FreeSurface(dot);
    EXPECT_FALSE(load_files());
}

} // namespace
