// The floor every SDL2 app pays: open a window and a renderer, present two frames, quit.
// Prints the time from process start to the second present, as the app does for its home
// screen with --quit-on-home. With --no-gl it loads no OpenGL, as the app does where GL would
// run on the processor: SDL's software renderer presenting straight to the window. With
// --idle it then stays open the way an idle app should: asleep in SDL_WaitEvent until an
// event, drawing only when the window was exposed.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool idle = false, noGl = false;
    for (int i = 1; i < argc; ++i) {
        idle |= std::strcmp(argv[i], "--idle") == 0;
        noGl |= std::strcmp(argv[i], "--no-gl") == 0;
    }
    auto start = std::chrono::steady_clock::now();
    if (noGl) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = nullptr;
    if (window && !noGl)
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
        return 1;
    }
    for (int i = 0; i < 2; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 255, 200, 80, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("two frames presented after %.1f ms\n", ms);
    std::fflush(stdout);
    for (bool open = idle; open;) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e)) break;
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
