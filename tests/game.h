// The game's source unit, compiled into a test binary with its entry point
// renamed, and a fixture that runs it in a fresh working directory.
//
// Include this in exactly one file of a test binary.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#define main vellarin_main
#include "../src/vellarin5.cpp"
#undef main

#include "fake_sdl.h"
#include "pictures.h"

// Each test starts with a fresh test layer, in an empty working directory
// holding the stand-in sprite as "dot.bmp".
class GameTest : public testing::Test {
  protected:
    void SetUp() override {
        // Headless and the same everywhere, whatever display the shell has
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fake::reset();
        home = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "vellarin-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        workdir = pattern;
        std::filesystem::current_path(workdir);
        write_file("dot.bmp", bmp24(20, 20, test_dot));
    }

    void TearDown() override {
        // The game leaves SDL running when it fails
        __real_SDL_Quit();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(workdir);
    }

    // Runs the game, checking that it printed nothing along the way
    int run_quietly(std::vector<std::string> args = {"vellarin"}) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = fake::run_game(args);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        return status;
    }

    std::filesystem::path home;
    std::filesystem::path workdir;
};

// SDL 1.2 on top of SDL2 reports itself as 1.2.50 or later
inline bool on_sdl12_compat() {
    return SDL_Linked_Version()->patch >= 50;
}

// Names a parameterised case after the `name` field of its parameter
template <class Case> std::string case_name(const testing::TestParamInfo<Case> &info) {
    std::string name = info.param.name;
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}
