/*
 * A library for the frame-pacing benchmark, loaded into the unchanged game
 * with LD_PRELOAD: it stands in front of SDL_Flip and, once each frame has
 * been shown, writes the CLOCK_MONOTONIC time in nanoseconds, 8 bytes, to the
 * file named by FLIP_STAMP_LOG.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Surface SDL_Surface;
typedef int (*flip_function)(SDL_Surface *);

static int log_fd = -1;
static flip_function real_flip = NULL;

__attribute__((constructor)) static void open_log(void) {
    const char *path = getenv("FLIP_STAMP_LOG");
    if (path != NULL) {
        log_fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    real_flip = (flip_function)dlsym(RTLD_NEXT, "SDL_Flip");
}

int SDL_Flip(SDL_Surface *screen) {
    int result = real_flip(screen);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t stamp = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    if (log_fd >= 0 && write(log_fd, &stamp, sizeof stamp) != sizeof stamp) {
        close(log_fd);
        log_fd = -1;
    }
    return result;
}
