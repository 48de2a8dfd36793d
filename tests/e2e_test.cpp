// The built game in a real X server: its window, real key presses sent through
// XTEST, and a close the way a window manager asks for one.
//
// The test starts its own Xvfb, so it needs no display of the shell's.
#include "pictures.h"

#include <gtest/gtest.h>

// After gtest, whose names X11's macros (None, Bool) would spoil
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Generous bounds: a busy machine may be slow to start things
const auto START_TIME = 20s;
const auto MOVE_TIME = 15s;
const auto CLOSE_TIME = 2s;

// Polls `done` until it holds or `limit` has passed
bool wait_for(const std::function<bool()> &done, Clock::duration limit) {
    Clock::time_point end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

std::string slurp(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A child process, killed if the test leaves it running
class Child {
  public:
    Child() = default;
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Runs `argv` in `dir` with `env` added, its output into `out` and `err`;
    // `keep_fd` stays open in the child
    void start(const std::vector<std::string> &argv, const std::filesystem::path &dir,
               const std::vector<std::string> &env, const std::filesystem::path &out,
               const std::filesystem::path &err, int keep_fd = -1) {
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) {
                _exit(126);
            }
            int null_in = open("/dev/null", O_RDONLY);
            int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(null_in, 0);
            dup2(out_fd, 1);
            dup2(err_fd, 2);
            for (int fd = 3; fd < 1024; ++fd) {
                if (fd != keep_fd) {
                    close(fd);
                }
            }
            for (const std::string &setting : env) {
                putenv(const_cast<char *>(setting.c_str()));
            }
            std::vector<char *> args;
            for (const std::string &arg : argv) {
                args.push_back(const_cast<char *>(arg.c_str()));
            }
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }

    // The exit status once the process has ended within `limit`, else -1
    int wait_exit(Clock::duration limit) {
        int status = 0;
        bool ended = wait_for(
            [&] {
                pid_t done = waitpid(pid, &status, WNOHANG);
                return done == pid;
            },
            limit);
        if (!ended) {
            return -1;
        }
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid = -1;
};

// Everything the test shares: one Xvfb for the whole suite
class RealWindowTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vellarin-x-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;

        // Xvfb picks a free display number and writes it to the pipe
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        server = new Child;
        server->start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen",
                       "0", "800x600x24"},
                      scratch, {}, scratch / "xvfb.out", scratch / "xvfb.err", fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << slurp(scratch / "xvfb.err");
        display_name = ":" + number;
        // Windows come and go while the game starts (SDL2 makes passing ones):
        // a request about one that is gone fails, and the test looks again
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        display = XOpenDisplay(display_name.c_str());
        ASSERT_NE(display, nullptr);
        int event_base = 0, error_base = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(display, &event_base, &error_base, &major, &minor));
    }

    static void TearDownTestSuite() {
        if (display != nullptr) {
            XCloseDisplay(display);
            display = nullptr;
        }
        delete server;
        server = nullptr;
        std::filesystem::remove_all(scratch);
    }

    void SetUp() override {
        ASSERT_NE(display, nullptr);
        workdir = scratch / testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(workdir);
        write_file((workdir / "dot.bmp").string(), bmp24(20, 20, test_dot));
        // No sound card is needed: audio goes to SDL's dummy driver
        game.start({VELLARIN_BINARY, "--ignored", "arguments"}, workdir,
                   {"DISPLAY=" + display_name, "SDL_AUDIODRIVER=dummy"}, workdir / "out",
                   workdir / "err");
        ASSERT_TRUE(wait_for([&] { return (window = find_window(DefaultRootWindow(display))); },
                             START_TIME))
            << "no window titled Vellarin";
        XSelectInput(display, window, StructureNotifyMask);
        // Until the first frame shows, the window may be black
        ASSERT_TRUE(wait_for(
            [&] {
                SDL_Rect shown = figure();
                return shown.w == TEST_DOT_SIDE && shown.h == TEST_DOT_SIDE;
            },
            START_TIME))
            << "the dot never showed";
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }

    void TearDown() override {
        for (KeySym key : {XK_Left, XK_Right, XK_Up}) {
            send_key(key, false);
        }
    }

    // The top-level window captioned "Vellarin", or 0
    static Window find_window(Window under) {
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, under, &root, &parent, &children, &count)) {
            return 0;
        }
        Window found = 0;
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            char *name = nullptr;
            if (XFetchName(display, children[i], &name) && name != nullptr) {
                if (std::string(name) == "Vellarin") {
                    found = children[i];
                }
                XFree(name);
            }
            if (found == 0) {
                found = find_window(children[i]);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }

    struct Shot {
        int width = 0, height = 0;
        std::vector<Rgb> pixels;
        Rgb at(int x, int y) const { return pixels[y * width + x]; }
    };

    Shot screenshot() {
        Shot shot;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes)) {
            return shot;
        }
        XImage *image = XGetImage(display, window, 0, 0, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap);
        if (image == nullptr) {
            return shot;
        }
        shot.width = attributes.width;
        shot.height = attributes.height;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                unsigned long pixel = XGetPixel(image, x, y);
                shot.pixels.push_back({static_cast<Uint8>((pixel & image->red_mask) >> 16),
                                       static_cast<Uint8>((pixel & image->green_mask) >> 8),
                                       static_cast<Uint8>(pixel & image->blue_mask)});
            }
        }
        XDestroyImage(image);
        return shot;
    }

    // Where the test picture's red square shows, from one screenshot: the
    // smallest rectangle of pixels that are not white (w = 0 if none)
    SDL_Rect figure(const Shot &shot) {
        return bounds_where(shot.width, shot.height,
                            [&](int x, int y) { return !(shot.at(x, y) == WHITE); });
    }

    SDL_Rect figure() { return figure(screenshot()); }

    // Where the dot stands as the screen shows it
    Spot dot_spot() { return test_dot_spot(figure()); }

    void send_key(KeySym key, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down, CurrentTime);
        XSync(display, False);
    }

    void close_window() {
        XEvent message = {};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &message);
        XSync(display, False);
    }

    void expect_silent() {
        EXPECT_EQ(slurp(workdir / "out"), "");
        EXPECT_EQ(slurp(workdir / "err"), "");
    }

    static inline std::filesystem::path scratch;
    static inline Child *server = nullptr;
    static inline std::string display_name;
    static inline Display *display = nullptr;

    std::filesystem::path workdir;
    Child game;
    Window window = 0;
};

TEST_F(RealWindowTest, OpensAWhiteWindowWithTheDotInTheBottomLeftCorner) {
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(attributes.width, 640);
    EXPECT_EQ(attributes.height, 480);

    Shot shot = screenshot();
    SDL_Rect shown = figure(shot);
    EXPECT_EQ(shown.x, TEST_DOT_INSET);
    EXPECT_EQ(shown.y, 460 + TEST_DOT_INSET);
    EXPECT_EQ(shown.w, TEST_DOT_SIDE);
    EXPECT_EQ(shown.h, TEST_DOT_SIDE);
    int red = 0, cyan = 0;
    for (const Rgb &pixel : shot.pixels) {
        red += pixel == RED;
        cyan += pixel == CYAN;
    }
    EXPECT_EQ(red, TEST_DOT_SIDE * TEST_DOT_SIDE);
    EXPECT_EQ(cyan, 0);

    close_window();
    EXPECT_EQ(game.wait_exit(CLOSE_TIME), 0);
    expect_silent();
}

TEST_F(RealWindowTest, ArrowKeysWalkToBothEdgesAndUpJumps) {
    // Right: it walks in steps of 10 and stops at 620
    send_key(XK_Right, true);
    std::vector<int> xs;
    ASSERT_TRUE(wait_for(
        [&] {
            Spot spot = dot_spot();
            EXPECT_EQ(spot.y, 460);
            EXPECT_EQ(spot.x % 10, 0);
            EXPECT_LE(spot.x, 620);
            xs.push_back(spot.x);
            return spot.x == 620;
        },
        MOVE_TIME))
        << "stopped at x = " << xs.back();
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(dot_spot().x, 620) << "went past the right edge";
    send_key(XK_Right, false);

    // Left: back to 0
    send_key(XK_Left, true);
    ASSERT_TRUE(wait_for([&] { return dot_spot().x == 0; }, MOVE_TIME));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(dot_spot().x, 0) << "went past the left edge";
    send_key(XK_Left, false);
    std::this_thread::sleep_for(200ms);

    // Up: in the air up to 355, then back on the ground
    int highest = 460;
    // Held for a few frames, as a player does: the game reads which keys are
    // down when it polls, so a press and release between two polls is no jump
    send_key(XK_Up, true);
    ASSERT_TRUE(wait_for([&] { return dot_spot().y < 460; }, MOVE_TIME)) << "no take-off";
    send_key(XK_Up, false);
    bool left_ground = false;
    ASSERT_TRUE(wait_for(
        [&] {
            Spot spot = dot_spot();
            EXPECT_EQ(spot.x, 0);
            highest = std::min(highest, spot.y);
            left_ground = left_ground || spot.y < 460;
            return left_ground && spot.y == 460;
        },
        MOVE_TIME))
        << "the jump did not come down: highest y " << highest;
    EXPECT_EQ(highest, 355);

    close_window();
    EXPECT_EQ(game.wait_exit(CLOSE_TIME), 0);
    expect_silent();
}

} // namespace
