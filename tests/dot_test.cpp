// The dot: walking, jumping and drawing, read where the game draws it.
#include "game.h"

#include <vector>

namespace {

const SDLKey LEFT = SDLK_LEFT;
const SDLKey RIGHT = SDLK_RIGHT;
const SDLKey UP = SDLK_UP;

// A real Dot drawing the stand-in sprite on the dummy screen; each frame is
// the event handling the game would do, then show()
class DotTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(init());
        ASSERT_TRUE(load_files());
    }

    void TearDown() override {
        SDL_FreeSurface(dot);
        GameTest::TearDown();
    }

    // One frame: `events` polled with `held` down, then the step and drawing
    void frame(int events, std::vector<SDLKey> held) {
        std::fill(std::begin(fake::sdl.keys), std::end(fake::sdl.keys), 0);
        for (SDLKey key : held) {
            fake::sdl.keys[key] = 1;
        }
        for (int i = 0; i < events; ++i) {
            myDot.handle_input();
        }
        fake::sdl.blits.clear();
        myDot.show();
    }

    // Where the last show() drew the dot
    Spot drawn() {
        EXPECT_EQ(fake::sdl.blits.size(), 1u);
        if (fake::sdl.blits.empty()) {
            return {-1, -1};
        }
        return {fake::sdl.blits.back().x, fake::sdl.blits.back().y};
    }

    Dot myDot;
};

TEST_F(DotTest, StartsAtRestInTheBottomLeftCorner) {
    EXPECT_FALSE(myDot.jumping);
    frame(0, {});
    EXPECT_EQ(drawn(), (Spot{0, 460}));
    frame(3, {SDLK_DOWN, SDLK_SPACE, SDLK_a});
    EXPECT_EQ(drawn(), (Spot{0, 460}));
    EXPECT_FALSE(myDot.jumping);
}

// The jump from the ground, frame by frame: y as drawn and the flag after show()
struct JumpFrame {
    int y;
    bool jumping;
};

const JumpFrame JUMP[] = {
    {430, true}, {405, true}, {385, true}, {370, true}, {360, true}, {355, true}, {355, true},
    {360, true}, {370, true}, {385, true}, {405, true}, {430, true}, {460, true}, {460, false},
};

TEST_F(DotTest, JumpRisesToThePeakAndLandsInFrameThirteen) {
    for (size_t i = 0; i < std::size(JUMP); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        frame(i == 0 ? 1 : 0, {UP});
        EXPECT_EQ(drawn(), (Spot{0, JUMP[i].y}));
        EXPECT_EQ(myDot.jumping, JUMP[i].jumping);
    }
    // Back on the ground with no event to clear its velocity, it stays there
    for (int i = 0; i < 30; ++i) {
        frame(0, {UP});
        EXPECT_EQ(drawn(), (Spot{0, 460}));
        EXPECT_FALSE(myDot.jumping);
    }
}

// Some frames alike, each with `events` events polled while `held` is down,
// then where the last of them drew the dot and its flag
struct Phase {
    int frames;
    int events;
    std::vector<SDLKey> held;
    Spot spot;
    bool jumping;
};

struct MoveCase {
    const char *name;
    std::vector<Phase> phases;
};

void PrintTo(const MoveCase &c, std::ostream *out) {
    *out << c.name;
}

const MoveCase MOVES[] = {
    {"walks right to the edge and stays there",
     {{61, 1, {RIGHT}, {610, 460}, false},
      {1, 1, {RIGHT}, {620, 460}, false},
      {5, 1, {RIGHT}, {620, 460}, false},
      {5, 0, {RIGHT}, {620, 460}, false}}},
    {"walks back left to the edge and stays there",
     {{62, 1, {RIGHT}, {620, 460}, false},
      {61, 2, {LEFT}, {10, 460}, false},
      {1, 1, {LEFT}, {0, 460}, false},
      {5, 1, {LEFT}, {0, 460}, false}}},
    {"left at the left edge stays", {{4, 1, {LEFT}, {0, 460}, false}}},
    {"left and right together walk right", {{3, 1, {LEFT, RIGHT}, {30, 460}, false}}},
    {"stops at the next event once the key is up",
     {{3, 1, {RIGHT}, {30, 460}, false},
      {4, 0, {}, {70, 460}, false},
      {1, 1, {}, {70, 460}, false},
      {3, 0, {}, {70, 460}, false}}},
    {"right and up together jump while moving right",
     {{1, 1, {RIGHT, UP}, {10, 430}, true},
      {5, 0, {RIGHT, UP}, {60, 355}, true},
      {7, 0, {RIGHT, UP}, {130, 460}, true},
      {1, 0, {RIGHT, UP}, {140, 460}, false}}},
    {"keys in the air change nothing, and the walk goes on after landing",
     {{3, 1, {RIGHT}, {30, 460}, false},
      {1, 1, {RIGHT, UP}, {40, 430}, true},
      {5, 1, {LEFT}, {90, 355}, true},
      {6, 2, {}, {150, 430}, true},
      {1, 1, {LEFT, UP}, {160, 460}, true},
      {1, 1, {}, {170, 460}, false},
      {3, 0, {}, {200, 460}, false},
      {1, 1, {}, {200, 460}, false},
      {2, 0, {}, {200, 460}, false}}},
    {"a jump near the right edge stops at the edge in the air",
     {{60, 1, {RIGHT}, {600, 460}, false},
      {1, 1, {RIGHT, UP}, {610, 430}, true},
      {4, 0, {}, {620, 360}, true}}},
    {"up held with an event every frame takes off in frames 1, 15 and 29",
     {{1, 1, {UP}, {0, 430}, true},
      {12, 1, {UP}, {0, 460}, true},
      {1, 1, {UP}, {0, 460}, false},
      {1, 1, {UP}, {0, 430}, true},
      {12, 1, {UP}, {0, 460}, true},
      {1, 1, {UP}, {0, 460}, false},
      {1, 1, {UP}, {0, 430}, true}}},
    {"up held with no new event does not jump again",
     {{1, 1, {UP}, {0, 430}, true},
      {13, 0, {UP}, {0, 460}, false},
      {10, 0, {UP}, {0, 460}, false},
      {1, 1, {UP}, {0, 430}, true}}},
};

class MoveTest : public DotTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, FollowsTheKeysHeldAtEachEvent) {
    int number = 0;
    for (const Phase &phase : GetParam().phases) {
        for (int i = 0; i < phase.frames; ++i) {
            frame(phase.events, phase.held);
        }
        number += phase.frames;
        EXPECT_EQ(drawn(), phase.spot) << "after frame " << number;
        EXPECT_EQ(myDot.jumping, phase.jumping) << "after frame " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, MoveTest, testing::ValuesIn(MOVES), case_name<MoveCase>);

// Through the game's own loop: what each frame's flip shows, read from the
// screen's pixels, for a script of events and keys held
struct Shown {
    fake::Frame frame;
    Spot spot; // where the dot must stand in that frame's picture
};

const std::vector<Shown> PLAY = {
    {{{}, {}, 0}, {0, 460}},
    {{{SDL_KEYDOWN}, {RIGHT}, 0}, {10, 460}},
    {{{}, {RIGHT}, 0}, {20, 460}},
    // A key-up with the right arrow still reported held walks on
    {{{SDL_KEYUP}, {RIGHT}, 0}, {30, 460}},
    {{{SDL_KEYDOWN}, {RIGHT, UP}, 0}, {40, 430}},
    {{{SDL_KEYUP, SDL_KEYUP}, {}, 0}, {50, 405}},
    {{{SDL_MOUSEMOTION}, {LEFT}, 0}, {60, 385}},
    {{{}, {}, 0}, {70, 370}},
    {{{}, {}, 0}, {80, 360}},
    {{{}, {}, 0}, {90, 355}},
    {{{}, {}, 0}, {100, 355}},
    {{{}, {}, 0}, {110, 360}},
    {{{}, {}, 0}, {120, 370}},
    {{{}, {}, 0}, {130, 385}},
    {{{}, {}, 0}, {140, 405}},
    {{{}, {}, 0}, {150, 430}},
    {{{}, {}, 0}, {160, 460}},
    {{{}, {}, 0}, {170, 460}},
    {{{SDL_MOUSEMOTION}, {}, 0}, {170, 460}},
    {{{SDL_KEYDOWN}, {LEFT}, 0}, {160, 460}},
    // The quit event's own frame still moves and draws the dot
    {{{SDL_QUIT}, {LEFT}, 0}, {150, 460}},
};

TEST_F(GameTest, ScreenShowsTheDotWhereTheKeysTookIt) {
    for (const Shown &shown : PLAY) {
        fake::sdl.script.push_back(shown.frame);
    }
    std::vector<Spot> seen;
    fake::sdl.on_flip = [&](SDL_Surface *surface) {
        SDL_Rect figure = bounds_unlike(surface, WHITE);
        EXPECT_EQ(figure.w, TEST_DOT_SIDE);
        EXPECT_EQ(figure.h, TEST_DOT_SIDE);
        EXPECT_FALSE(has_colour(surface, CYAN));
        seen.push_back(test_dot_spot(figure));
    };
    EXPECT_EQ(fake::run_game(), 0);
    ASSERT_EQ(seen.size(), PLAY.size());
    for (size_t i = 0; i < PLAY.size(); ++i) {
        EXPECT_EQ(seen[i], PLAY[i].spot) << "frame " << i + 1;
    }
}

} // namespace
