// The yardstick for the windowed figures of scripts/bench: a bare SDL2 window with the same OpenGL
// 3.3 core context the game asks for, doing nothing but clear and swap. Run next to the game at the
// same size in the same run, it tells how much of a frame, a start-up and a resident set is the
// driver's and the window system's own, so the game's figures can be read as ratios.
//
//   bare_window [--width W] [--height H] [--seconds S]
// prints "first_frame_s=... fps=..." on standard output; its peak RSS is read by the caller.
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const auto startedAt = Clock::now();
    int width = 1280, height = 720;
    double seconds = 3.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--width")) width = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--height")) height = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
    }
    if (width <= 0 || height <= 0 || seconds <= 0) {
        std::fprintf(stderr, "bare_window: bad size or duration\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_window: no OpenGL 3.3 window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    long frames = 0;
    double firstFrame = 0;
    Clock::time_point first;
    bool quit = false;
    while (!quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (frames++ == 0) {
            first = Clock::now();
            firstFrame = std::chrono::duration<double>(first - startedAt).count();
        }
        SDL_GL_SwapWindow(window);
        if (std::chrono::duration<double>(Clock::now() - first).count() >= seconds) break;
    }
    double elapsed = std::chrono::duration<double>(Clock::now() - first).count();
    std::printf("first_frame_s=%.3f fps=%.1f\n", firstFrame, elapsed > 0 ? (frames - 1) / elapsed : 0.0);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
