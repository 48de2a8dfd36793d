// Start-up, the frame loop and shutdown, run through the game's entry point.
#include "game.h"

#include <algorithm>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

// The calls of a successful start, up to the first frame. FreeSurface here releases the surface
// read from the file, not the sprite in use.
const Trace START_UP = {"Init",          "SetVideoMode", "SetCaption", "Load",
                        "DisplayFormat", "FreeSurface",  "SetColorKey"};

// Takes the head by value, so START_UP stays unchanged and several pieces can be chained in one
// expression.
Trace operator+(Trace head, const Trace &tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Matches whole entries only: a poll is logged with its result, as in "Poll:QUIT", so "Poll" alone
// would not be found.
bool called(const std::string &name) {
    const std::vector<std::string> &calls = fake::sdl.calls;
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

class LoopTest : public GameTest {
  protected:
    // Runs the game, checking that it printed nothing and never slept or yielded
    int run(std::vector<std::string> args = {"vellarin"}) {
        int status = run_quietly(args);
        EXPECT_EQ(fake::sdl.sleeps, 0) << "the game slept or yielded";
        return status;
    }
};

// The arrange function runs inside the test body, after SetUp has reset the layer and written the
// sprite, so its change is not undone. It is a plain function pointer, so the lambdas cannot
// capture anything.
struct StartupCase {
    const char *name;
    void (*arrange)();
    Trace trace;
};

void PrintTo(const StartupCase &c, std::ostream *out) {
    *out << c.name;
}

// Each trace stops at the step that failed, except for the failed conversion, where the file's
// surface is still freed.
const StartupCase STARTUP_FAILURES[] = {
    {"SDL does not start", [] { fake::sdl.fail_init = true; }, {"Init"}},
    {"no video mode", [] { fake::sdl.fail_video_mode = true; }, {"Init", "SetVideoMode"}},
    {"no picture",
     [] { std::filesystem::remove("dot.bmp"); },
     {"Init", "SetVideoMode", "SetCaption", "Load"}},
    {"picture not converted",
     [] { fake::sdl.fail_display_format = true; },
     {"Init", "SetVideoMode", "SetCaption", "Load", "DisplayFormat", "FreeSurface"}},
};

class StartupTest : public LoopTest, public testing::WithParamInterface<StartupCase> {};

// Nothing is drawn and, on these paths, SDL is left for the process exit to end
TEST_P(StartupTest, FailureEndsWithStatusOneBeforeAnyFrame) {
    GetParam().arrange();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(fake::trace(), GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(Failures, StartupTest, testing::ValuesIn(STARTUP_FAILURES),
                         case_name<StartupCase>);

// The quit event does not cut the frame short: the queue is emptied, the frame drawn and shown,
// and the wait completed. With the clock moving 1 ms per reading, that wait takes 50 readings.
TEST_F(LoopTest, QuitStillFinishesItsFrameThenCleansUp) {
    fake::sdl.script = {{{SDL_QUIT}, {}, 0}};
    EXPECT_EQ(run(), 0);
    Trace expected = START_UP + Trace{"Ticks", "Poll:QUIT", "KeyState", "Poll:none",   "Fill",
                                      "Blit",  "Flip",      "Ticks*50", "FreeSurface", "Quit"};
    EXPECT_EQ(fake::trace(), expected);
    ASSERT_FALSE(fake::sdl.freed.empty());
    // Only the address is compared; the surface behind dot is already freed and must not be read.
    EXPECT_EQ(fake::sdl.freed.back(), dot);
}

TEST_F(LoopTest, EveryPendingEventIsDrainedEachFrame) {
    // One reading moves the clock by a full frame's time, so each wait is a single "Ticks" and the
    // traces stay short.
    fake::sdl.tick_step = 50;
    fake::sdl.script = {
        {{SDL_KEYDOWN, SDL_MOUSEMOTION, SDL_KEYUP}, {}, 0},
        {},
        {{SDL_MOUSEMOTION, SDL_QUIT, SDL_KEYDOWN, SDL_QUIT}, {}, 0},
    };
    EXPECT_EQ(run(), 0);
    // The dot reads the keyboard once for every event, the quit events included
    Trace frame1 = {"Ticks",    "Poll:KEYDOWN", "KeyState", "Poll:MOUSEMOTION",
                    "KeyState", "Poll:KEYUP",   "KeyState", "Poll:none",
                    "Fill",     "Blit",         "Flip",     "Ticks"};
    Trace frame2 = {"Ticks", "Poll:none", "Fill", "Blit", "Flip", "Ticks"};
    Trace frame3 = {"Ticks",    "Poll:MOUSEMOTION",
                    "KeyState", "Poll:QUIT",
                    "KeyState", "Poll:KEYDOWN",
                    "KeyState", "Poll:QUIT",
                    "KeyState", "Poll:none",
                    "Fill",     "Blit",
                    "Flip",     "Ticks"};
    Trace expected = START_UP + frame1 + frame2 + frame3 + Trace{"FreeSurface", "Quit"};
    EXPECT_EQ(fake::sdl.calls, expected);
}

TEST_F(LoopTest, FailedFlipEndsAtOnceWithStatusOne) {
    // Frames count from 0, so two complete frames come first and the third fails. Its flip is
    // logged too, but no wait, free or quit follows.
    fake::sdl.fail_flip_in_frame = 2;
    EXPECT_EQ(run(), 1);
    Trace shown = {"Ticks", "Poll:none", "Fill", "Blit", "Flip"};
    Trace frame = shown + Trace(50, "Ticks");
    Trace expected = START_UP + frame + frame + shown;
    EXPECT_EQ(fake::sdl.calls, expected);
    EXPECT_FALSE(called("Quit"));
}

struct WaitCase {
    const char *name;
    Uint32 work_ms; // how long the frame's work takes on the clock
    size_t reads;   // clock readings while waiting
};

void PrintTo(const WaitCase &c, std::ostream *out) {
    *out << c.name;
}

// The timer's start takes 1 ms of the test clock, and so does every reading
const WaitCase WAITS[] = {
    {"idle frame", 0, 50},        {"busy frame", 20, 30},
    {"nearly full frame", 48, 2}, {"frame of exactly 50 ms", 49, 1},
    {"frame just over", 50, 1},   {"slow frame", 120, 1},
};

class WaitTest : public LoopTest, public testing::WithParamInterface<WaitCase> {};

// The frame's work counts towards the 50 ms. With 20 ms of work, the first reading after the flip
// is 21 ms past the timer's start and the 30th is 50 ms past it. A frame already over the limit
// still costs one reading, because the clock must be read to find that out.
TEST_P(WaitTest, SpinsOnTheClockUntilFiftyMillisecondsHavePassed) {
    // A start far from 0 shows that the wait depends on elapsed time and not on the clock's
    // absolute value.
    fake::sdl.now = 7000;
    fake::sdl.script = {{{SDL_QUIT}, {}, GetParam().work_ms}};
    EXPECT_EQ(run(), 0);
    const std::vector<std::string> &calls = fake::sdl.calls;
    // The quit event is in the first frame, so there is one flip and everything after it is the
    // wait and the clean-up.
    auto flip = std::find(calls.begin(), calls.end(), "Flip");
    ASSERT_NE(flip, calls.end());
    Trace expected = Trace(GetParam().reads, "Ticks") + Trace{"FreeSurface", "Quit"};
    EXPECT_EQ(Trace(flip + 1, calls.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, WaitTest, testing::ValuesIn(WAITS), case_name<WaitCase>);

// Whatever was on the screen before, each frame is shown repainted white, with
// nothing on it but the resting dot's figure
TEST_F(LoopTest, EveryFrameIsPaintedWhite) {
    fake::sdl.script.resize(4);
    fake::sdl.script.back().events = {SDL_QUIT};
    std::vector<SDL_Rect> drawn;
    fake::sdl.on_flip = [&](SDL_Surface *surface) {
        EXPECT_EQ(surface, screen);
        EXPECT_EQ(surface->w, WINDOW_WIDTH);
        EXPECT_EQ(surface->h, WINDOW_HEIGHT);
        EXPECT_EQ(surface->format->BitsPerPixel, WINDOW_BPP);
        drawn.push_back(bounds_unlike(surface, WHITE));
        // Done after measuring, to spoil the screen for the next frame. If the game did not
        // repaint everything, the leftover red would stretch the next box beyond the dot.
        fill(surface, RED);
        char *title = nullptr;
        // SDL keeps ownership of the title, so it is not freed here.
        SDL_WM_GetCaption(&title, nullptr);
        EXPECT_STREQ(title, "Vellarin");
    };
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(drawn.size(), 4u);
    for (const SDL_Rect &rect : drawn) {
        EXPECT_EQ(rect.x, TEST_DOT_INSET);
        // The dot rests in the bottom left corner, and its red square sits one inset in from the
        // sprite's edges.
        EXPECT_EQ(rect.y, WINDOW_HEIGHT - DOT_SIZE + TEST_DOT_INSET);
        EXPECT_EQ(rect.w, TEST_DOT_SIDE);
        EXPECT_EQ(rect.h, TEST_DOT_SIDE);
    }
}

TEST_F(LoopTest, ArgumentsChangeNothing) {
    fake::sdl.script = {{}, {{SDL_KEYDOWN}, {}, 0}, {{SDL_QUIT}, {}, 0}};
    EXPECT_EQ(run(), 0);
    Trace plain = fake::sdl.calls;

    // Copied out first because reset empties the script, and both runs need the same one.
    std::vector<fake::Frame> script = fake::sdl.script;
    fake::reset();
    fake::sdl.script = script;
    EXPECT_EQ(run({"vellarin", "--help", "-f", "dot.bmp", ""}), 0);
    EXPECT_EQ(fake::sdl.calls, plain);
}

} // namespace
