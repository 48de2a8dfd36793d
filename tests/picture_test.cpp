// Malformed, unreadable and unusual pictures as "dot.bmp": the game either
// refuses them with status 1 or runs and draws; it never crashes, hangs or
// prints anything.
#include "game.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

enum Outcome {
    REFUSED, // status 1, no frame drawn
    DRAWN,   // status 0, every frame shows the stand-in sprite where the dot stands
    RUNS,    // status 0, frames shown; what the picture looks like is the library's guess
};

const char *outcome_name(Outcome outcome) {
    switch (outcome) {
    case REFUSED:
        return "refused";
    case DRAWN:
        return "drawn";
    case RUNS:
        return "runs";
    }
    return "?";
}

const std::string GOOD = bmp24(20, 20, test_dot);

// Offsets of the BMP header's fields
const size_t PIXEL_OFFSET = 10, INFO_SIZE = 14, WIDTH = 18, HEIGHT = 22, PLANES = 26, DEPTH = 28,
             COMPRESSION = 30;

struct PictureCase {
    const char *name;
    std::string bytes;
    Outcome classic; // with the classic SDL 1.2
    Outcome compat;  // with SDL 1.2 on top of SDL2, where it differs
};

void PrintTo(const PictureCase &c, std::ostream *out) {
    *out << c.name;
}

const PictureCase PICTURES[] = {
    {"zero width", patched(GOOD, WIDTH, 0, 4), REFUSED, REFUSED},
    {"zero height", patched(GOOD, HEIGHT, 0, 4), REFUSED, REFUSED},
    {"negative width", patched(GOOD, WIDTH, Uint32(-20), 4), REFUSED, REFUSED},
    // A negative height is a picture stored top down, upside down here
    {"negative height", patched(GOOD, HEIGHT, Uint32(-20), 4), DRAWN, DRAWN},
    {"most negative height", patched(GOOD, HEIGHT, 0x80000000u, 4), REFUSED, REFUSED},
    {"absurd width", patched(GOOD, WIDTH, 0x7FFFFFFF, 4), REFUSED, REFUSED},
    {"absurd height", patched(GOOD, HEIGHT, 0x7FFFFFFF, 4), REFUSED, REFUSED},
    {"width and height whose product overflows",
     patched(patched(GOOD, WIDTH, 65536, 4), HEIGHT, 65536, 4), REFUSED, REFUSED},
    {"wide beyond the pixels there are", patched(GOOD, WIDTH, 100000, 4), REFUSED, REFUSED},
    {"unknown bit depth", patched(GOOD, DEPTH, 7, 2), REFUSED, REFUSED},
    {"bit depth 64", patched(GOOD, DEPTH, 64, 2), REFUSED, REFUSED},
    {"bit depth 0", patched(GOOD, DEPTH, 0, 2), REFUSED, RUNS},
    {"unknown compression", patched(GOOD, COMPRESSION, 9, 4), DRAWN, DRAWN},
    {"no planes", patched(GOOD, PLANES, 0, 2), DRAWN, DRAWN},
    {"pixels beyond the end", patched(GOOD, PIXEL_OFFSET, 100000, 4), REFUSED, REFUSED},
    {"info header of unknown size", patched(GOOD, INFO_SIZE, 1000, 4), DRAWN, DRAWN},
    {"PNG", png24(20, 20, test_dot), DRAWN, DRAWN},
};

class PictureTest : public GameTest {
  protected:
    // Runs two frames and a quit, checks the outcome and that nothing was printed
    void expect_outcome(Outcome expected) {
        fake::sdl.script = {{}, {{SDL_QUIT}, {}, 0}};
        int drawn_right = 0;
        fake::sdl.on_flip = [&](SDL_Surface *surface) {
            SDL_Rect figure = bounds_unlike(surface, WHITE);
            drawn_right += figure.x == TEST_DOT_INSET &&
                           figure.y == WINDOW_HEIGHT - DOT_SIZE + TEST_DOT_INSET &&
                           figure.w == TEST_DOT_SIDE && figure.h == TEST_DOT_SIDE &&
                           !has_colour(surface, CYAN);
        };
        int status = run_quietly();

        SCOPED_TRACE(std::string("expected the picture to be ") + outcome_name(expected));
        if (expected == REFUSED) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(fake::sdl.flips, 0);
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(fake::sdl.flips, 2);
        }
        if (expected == DRAWN) {
            EXPECT_EQ(drawn_right, 2);
        }
    }
};

class MalformedTest : public PictureTest, public testing::WithParamInterface<PictureCase> {};

TEST_P(MalformedTest, IsRefusedOrDrawnWithoutHarm) {
    write_file("dot.bmp", GetParam().bytes);
    expect_outcome(on_sdl12_compat() ? GetParam().compat : GetParam().classic);
}

INSTANTIATE_TEST_SUITE_P(Headers, MalformedTest, testing::ValuesIn(PICTURES),
                         case_name<PictureCase>);

TEST_F(PictureTest, DirectoryNamedLikeThePictureIsRefused) {
    std::filesystem::remove("dot.bmp");
    std::filesystem::create_directory("dot.bmp");
    expect_outcome(REFUSED);
}

TEST_F(PictureTest, UnreadablePictureIsRefused) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    ASSERT_EQ(chmod("dot.bmp", 0), 0);
    expect_outcome(REFUSED);
}

// The picture is drawn whole where it fits, but the dot still moves as a
// 20x20 one: at the right and bottom limits the window cuts it off
TEST_F(PictureTest, LargerPictureIsDrawnWithTheLimitsOfTheSmallOne) {
    write_file("dot.bmp", bmp24(40, 30, [](int, int) { return RED; }));
    fake::sdl.script.resize(64);
    fake::sdl.script[0] = {{SDL_KEYDOWN}, {SDLK_RIGHT}, 0};
    fake::sdl.script[63] = {{SDL_QUIT}, {SDLK_RIGHT}, 0};
    std::vector<SDL_Rect> drawn;
    fake::sdl.on_flip = [&](SDL_Surface *surface) {
        drawn.push_back(bounds_unlike(surface, WHITE));
    };
    EXPECT_EQ(fake::run_game(), 0);
    ASSERT_EQ(drawn.size(), 64u);
    EXPECT_EQ(drawn[0].x, 10);
    EXPECT_EQ(drawn[0].y, 460);
    EXPECT_EQ(drawn[0].w, 40);
    EXPECT_EQ(drawn[0].h, 20);
    for (size_t frame = 61; frame < drawn.size(); ++frame) {
        EXPECT_EQ(drawn[frame].x, 620) << "frame " << frame + 1;
        EXPECT_EQ(drawn[frame].y, 460);
        EXPECT_EQ(drawn[frame].w, 20);
        EXPECT_EQ(drawn[frame].h, 20);
    }
}

} // namespace
