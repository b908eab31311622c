/* LD_PRELOAD shim for bench/run_first_frame.sh: appends "<swap> <unix_ms>" to
   $SWAP_TIMES_FILE after every SDL_GL_SwapWindow returns.
   build: cc -O2 -shared -fPIC -o swap_times.so swap_times.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/time.h>
#include <unistd.h>

static long swaps;
static int fd = -2;

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    ++swaps;
    if (fd == -2) {
        const char* path = getenv("SWAP_TIMES_FILE");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    }
    if (fd < 0) return;
    struct timeval tv;
    gettimeofday(&tv, 0);
    char line[64];
    int length = snprintf(line, sizeof line, "%ld %.3f\n", swaps, tv.tv_sec * 1000.0 + tv.tv_usec / 1000.0);
    if (write(fd, line, (size_t)length) < 0) fd = -1;
}
