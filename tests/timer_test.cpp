// The frame timer, against a clock the test sets.
#include "game.h"

#include <vector>

namespace {

// NONE only moves the clock, so a step can check what the timer reports as time passes with no
// call made on it.
enum Op { NONE, START, STOP, PAUSE, UNPAUSE };

// At clock reading `at`, do `op`, then expect the timer to report this
struct Step {
    // Absolute reading, not a delay since the previous step. It is unsigned 32-bit, so a later
    // step may hold a smaller number once the clock has wrapped.
    Uint32 at;
    Op op;
    // Signed, unlike the clock, so the largest count a step can expect is 0x7FFFFFFF; the last
    // case reaches exactly that.
    int ticks;
    bool started;
    bool paused;
};

struct TimerCase {
    const char *name;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimerCase. Failure messages then show the case's name instead of a dump of its bytes.
void PrintTo(const TimerCase &c, std::ostream *out) {
    *out << c.name;
}

// Expected counts are clock differences with paused stretches left out: started at 1000, paused at
// 1030 and resumed at 9000, the timer shows 30 + (9020 - 9000) = 50 at 9020. Across the wrap the
// difference is taken modulo 2^32: from 0xFFFFFFF0 to 0x10 is 16 + 16 = 32.
const TimerCase TIMER_CASES[] = {
    {"new timer stays at zero", {{0, NONE, 0, false, false}, {100000, NONE, 0, false, false}}},
    {"running counts from start",
     {{1000, START, 0, true, false},
      {1030, NONE, 30, true, false},
      {1500, NONE, 500, true, false}}},
    {"paused holds its count and resumes from it",
     {{1000, START, 0, true, false},
      {1030, PAUSE, 30, true, true},
      {9000, NONE, 30, true, true},
      {9000, UNPAUSE, 30, true, false},
      {9020, NONE, 50, true, false}}},
    {"second pause changes nothing",
     {{0, START, 0, true, false},
      {30, PAUSE, 30, true, true},
      {80, PAUSE, 30, true, true},
      {80, UNPAUSE, 30, true, false},
      {90, NONE, 40, true, false}}},
    {"start while paused runs again from zero",
     {{0, START, 0, true, false},
      {30, PAUSE, 30, true, true},
      {100, START, 0, true, false},
      {110, NONE, 10, true, false}}},
    {"start while running restarts",
     {{0, START, 0, true, false}, {70, START, 0, true, false}, {75, NONE, 5, true, false}}},
    {"stop reports zero",
     {{0, START, 0, true, false}, {40, STOP, 0, false, false}, {90, NONE, 0, false, false}}},
    {"unpause after stop does nothing",
     {{0, START, 0, true, false},
      {30, PAUSE, 30, true, true},
      {40, STOP, 0, false, false},
      {50, UNPAUSE, 0, false, false},
      {60, START, 0, true, false},
      {70, NONE, 10, true, false}}},
    {"unpause while running does nothing",
     {{100, START, 0, true, false}, {130, UNPAUSE, 30, true, false}, {140, NONE, 40, true, false}}},
    {"pause when stopped does nothing",
     {{10, PAUSE, 0, false, false}, {20, START, 0, true, false}, {50, NONE, 30, true, false}}},
    {"running across the clock's wrap-around",
     {{0xFFFFFFF0u, START, 0, true, false},
      {0x00000010u, NONE, 32, true, false},
      {0x00001000u, NONE, 0x1010, true, false}}},
    {"paused across the clock's wrap-around",
     {{0xFFFFFF00u, START, 0, true, false},
      {0x00000100u, PAUSE, 512, true, true},
      {0x00001000u, UNPAUSE, 512, true, false},
      {0x00001010u, NONE, 528, true, false}}},
    {"running time near the top of the signed range",
     {{0, START, 0, true, false}, {0x7FFFFFFFu, NONE, 0x7FFFFFFF, true, false}}},
};

class TimerTest : public GameTest, public testing::WithParamInterface<TimerCase> {};

// One timer lives through all steps of a case, so each expectation depends on the operations
// before it, while every case begins with a fresh timer.
TEST_P(TimerTest, FollowsTheClock) {
    fake::sdl.tick_step = 0;
    Timer timer;
    int number = 0;
    for (const Step &step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        // Set before the operation, so that a start or pause takes effect at this step's reading.
        fake::sdl.now = step.at;
        switch (step.op) {
        case START:
            timer.start();
            break;
        case STOP:
            timer.stop();
            break;
        case PAUSE:
            timer.pause();
            break;
        case UNPAUSE:
            timer.unpause();
            break;
        case NONE:
            break;
        }
        // EXPECT lets the remaining steps run after a mismatch, so later failures may merely
        // follow from the first.
        EXPECT_EQ(timer.get_ticks(), step.ticks);
        EXPECT_EQ(timer.is_started(), step.started);
        EXPECT_EQ(timer.is_paused(), step.paused);
    }
}

// Each row of the table becomes a test of its own.
INSTANTIATE_TEST_SUITE_P(Scripts, TimerTest, testing::ValuesIn(TIMER_CASES), case_name<TimerCase>);

} // namespace
