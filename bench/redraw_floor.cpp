// The floor of bench/redraw.sh: a plain SDL2 program that draws what bench/redraw_record
// wrote, the way any SDL2 program would draw a scene that changes in places. It opens a window
// of the recorded size on SDL's software renderer (what a window on this machine gets), loads
// the recorded pictures, and for each recorded frame fills again the pictures that changed,
// draws inside each changed area the draws that reach it (same pictures, tints, blending and
// clips) and hands the window those areas; one frame every 1/60 s at most, as the app does.
// The recorded frames are played in a loop. After SETTLE frames it prints the CPU seconds and
// the wall seconds of the next FRAMES frames:
//   floor frames N wall SECONDS cpu SECONDS
// Usage: redraw_floor DIR FRAMES [SETTLE]
#include <SDL.h>
#include <SDL_image.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One draw or clip line of frames.txt, filled by readDraw() and replayed by draw(). Only the
// fields its kind uses are read from the line, and the rest keep the defaults below, so a fill has
// picture -1 and a copy has angle 0.
struct Draw {
    std::string kind;  // clip, fill, copy, turn, quad
    bool clipNone = false;
    SDL_Rect bounds{};  // clip: the clip rectangle
    int picture = -1;
    Uint8 colour[4]{};
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    bool flip = false;
    SDL_Vertex corners[4]{};
};

// What one pass of the playback loop shows. A still frame keeps its lists empty and the loop only
// waits its turn. The order of draws matters, since later ones blend over earlier ones and a clip
// holds for the draws after it.
struct Frame {
    bool still = true;
    bool covers = false;
    std::vector<SDL_Rect> areas;
    std::vector<int> uploads;
    std::vector<Draw> draws;
};

// Processor time of the whole process over all its threads. Time asleep in SDL_Delay is not in it,
// which is why it is reported apart from the wall time.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Rectangles that only share an edge do not meet: {0,0,10,10} and {10,0,5,5} give false, as does
// an empty one.
bool meets(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    return SDL_IntersectRect(&a, &b, &both) == SDL_TRUE;
}

// Parses the rest of a line whose first word is already taken from the stream. Fields are read
// strictly in the recorded order, so a change to the format has to be made here and in the
// recorder together.
Draw readDraw(const std::string& kind, std::istringstream& in) {
    Draw d;
    d.kind = kind;
    if (kind == "clip") {
        std::string first;
        in >> first;
        // The first word is either "none" or the x of the rectangle, so it is read as text before
        // deciding.
        if (first == "none") {
            d.clipNone = true;
        } else {
            d.bounds.x = std::atoi(first.c_str());
            in >> d.bounds.y >> d.bounds.w >> d.bounds.h;
        }
        return d;
    }
    in >> d.bounds.x >> d.bounds.y >> d.bounds.w >> d.bounds.h;
    if (kind != "fill") in >> d.picture;
    for (Uint8& v : d.colour) {
        // Read through an int, because >> into a Uint8 takes one character: "255" would give the
        // code of '2', 50, and leave "55" for the next field.
        int c = 0;
        in >> c;
        v = static_cast<Uint8>(c);
    }
    if (kind == "quad") {
        for (SDL_Vertex& v : d.corners) {
            in >> v.position.x >> v.position.y >> v.tex_coord.x >> v.tex_coord.y;
            // A quad carries its tint on its corners, one colour for all four, and not in the
            // texture's mods.
            v.color = {d.colour[0], d.colour[1], d.colour[2], d.colour[3]};
        }
        return d;
    }
    if (kind != "fill") in >> d.src.x >> d.src.y >> d.src.w >> d.src.h;
    in >> d.dst.x >> d.dst.y >> d.dst.w >> d.dst.h;
    if (kind == "turn") {
        int flip = 0;
        in >> d.angle >> flip;
        d.flip = flip != 0;
    }
    return d;
}

void draw(SDL_Renderer* r, const Draw& d, const std::vector<SDL_Texture*>& pictures) {
    // A number outside the loaded pictures becomes null. A quad then draws in plain colour, while
    // a copy or turn is left out.
    SDL_Texture* t = d.picture >= 0 && d.picture < static_cast<int>(pictures.size())
                         ? pictures[static_cast<std::size_t>(d.picture)]
                         : nullptr;
    if (d.kind == "fill") {
        SDL_SetRenderDrawColor(r, d.colour[0], d.colour[1], d.colour[2], d.colour[3]);
        SDL_RenderFillRectF(r, &d.dst);
    } else if (d.kind == "quad") {
        if (t) {
            // Mods stay on a texture between draws, so a tint left by an earlier copy would
            // multiply the corner colours here.
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
        }
        // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2, so the
        // corners have to go round the quad in order.
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r, t, d.corners, 4, indices, 6);
    } else if (t) {
        SDL_SetTextureColorMod(t, d.colour[0], d.colour[1], d.colour[2]);
        SDL_SetTextureAlphaMod(t, d.colour[3]);
        if (d.kind == "copy")
            SDL_RenderCopyF(r, t, &d.src, &d.dst);
        else
            SDL_RenderCopyExF(r, t, &d.src, &d.dst, d.angle, nullptr,
                              d.flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: redraw_floor DIR FRAMES [SETTLE]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int measured = std::max(1, std::atoi(argv[2]));
    const int settle = argc > 3 ? std::max(0, std::atoi(argv[3])) : 120;

    std::ifstream file(dir + "/frames.txt");
    int width = 0, height = 0;
    std::vector<Frame> frames;
    for (std::string line; std::getline(file, line);) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "size") {
            in >> width >> height;
        } else if (kind == "still") {
            frames.push_back({});
        } else if (kind == "frame") {
            Frame f;
            f.still = false;
            int covers = 0;
            in >> covers;
            f.covers = covers != 0;
            frames.push_back(std::move(f));
        } else if (frames.empty()) {
            // Anything but a size line has no frame to belong to before the first "frame" or
            // "still", and is skipped.
            continue;
        } else if (kind == "area") {
            SDL_Rect a{};
            in >> a.x >> a.y >> a.w >> a.h;
            if (a.w > 0 && a.h > 0) frames.back().areas.push_back(a);
        } else if (kind == "upload") {
            int n = 0;
            in >> n;
            frames.back().uploads.push_back(n);
        } else if (!kind.empty()) {
            frames.back().draws.push_back(readDraw(kind, in));
        }
    }
    // A missing file also ends here, as no line was read and the size stayed 0.
    if (width <= 0 || height <= 0 || frames.empty()) {
        std::fprintf(stderr, "redraw_floor: nothing recorded in %s/frames.txt\n", dir.c_str());
        return 1;
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Keeps SDL from showing the window's surface through an accelerated renderer. It has to be
    // set before the software renderer is made, which takes that surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, width, height, SDL_WINDOW_SHOWN);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) {
        std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
        return 1;
    }

    // Every picture the frames copy; those filled again keep their pixels to send each time.
    std::vector<SDL_Texture*> pictures;
    std::map<int, SDL_Surface*> refilled;
    // The numbers are collected before loading, because the loop below picks the kind of texture
    // by whether its number is in this map.
    for (const Frame& f : frames)
        for (int n : f.uploads)
            refilled[n] = nullptr;
    // Stops at the first number with no file, so the pictures must be numbered from 0 without
    // gaps; a picture's index in the vector is then its recorded number.
    for (int n = 0;; ++n) {
        const std::string path = dir + "/picture-" + std::to_string(n) + ".png";
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) break;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        SDL_Texture* t = nullptr;
        // A picture filled again gets a streaming texture, and the map takes ownership of its
        // surface until the end. The others need their surface only once.
        if (refilled.count(n)) {
            t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, rgba->w,
                                  rgba->h);
            SDL_UpdateTexture(t, nullptr, rgba->pixels, rgba->pitch);
            refilled[n] = rgba;
        } else {
            t = SDL_CreateTextureFromSurface(r, rgba);
            SDL_FreeSurface(rgba);
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        pictures.push_back(t);
    }

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = frequency / 60;
    Uint64 last = 0, wallStart = 0;
    double cpuStart = 0;
    const SDL_Rect whole{0, 0, width, height};
    for (int i = 0; i < settle + measured; ++i) {
        // Taken before the frame's work, so exactly the measured frames are counted, even with a
        // settle of 0.
        if (i == settle) {
            wallStart = SDL_GetPerformanceCounter();
            cpuStart = cpuSeconds();
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const Frame& f = frames[static_cast<std::size_t>(i) % frames.size()];
        if (!f.still) {
            for (int n : f.uploads) {
                SDL_Surface* s = refilled[n];
                SDL_UpdateTexture(pictures[static_cast<std::size_t>(n)], nullptr, s->pixels,
                                  s->pitch);
            }
            for (const SDL_Rect& area : f.areas) {
                // The whole draw list is replayed once for each area, and this clip keeps a pass
                // from touching pixels outside its own.
                SDL_RenderSetClipRect(r, &area);
                if (!f.covers) {
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                    SDL_RenderFillRect(r, &area);
                }
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                // Starts again from the area, so the last clip of the previous pass does not carry
                // over.
                SDL_Rect clip = area;
                for (const Draw& d : f.draws) {
                    if (d.kind == "clip") {
                        const SDL_Rect wanted = d.clipNone ? whole : d.bounds;
                        // A recorded clip is cut to the area: 120 0 100 130 in the area 100 100 50
                        // 50 leaves {120,100,30,30}. An empty result is not given to SDL; its zero
                        // width makes the test below skip draws until the next clip.
                        if (!SDL_IntersectRect(&wanted, &area, &clip)) clip = {0, 0, 0, 0};
                        if (clip.w > 0) SDL_RenderSetClipRect(r, &clip);
                        continue;
                    }
                    if (clip.w <= 0 || !meets(d.bounds, clip)) continue;
                    draw(r, d, pictures);
                }
            }
            SDL_RenderSetClipRect(r, nullptr);
            // SDL may still hold the draws in a queue; they must reach the window's surface before
            // its areas are shown.
            SDL_RenderFlush(r);
            SDL_UpdateWindowSurfaceRects(window, f.areas.data(), static_cast<int>(f.areas.size()));
        }
        Uint64 now = SDL_GetPerformanceCounter();
        if (last != 0 && now - last < frameTicks) {
            // With 1,000,000,000 ticks a second a frame has 16,666,666; after 10,000,000 of them,
            // 6,666,666 remain and the delay is 6 ms, the fraction being dropped. Still frames
            // wait here too.
            SDL_Delay(static_cast<Uint32>((frameTicks - (now - last)) * 1000 / frequency));
            now = SDL_GetPerformanceCounter();
        }
        last = now;
    }
    const double wall = static_cast<double>(SDL_GetPerformanceCounter() - wallStart) /
                        static_cast<double>(frequency);
    std::printf("floor frames %d wall %.3f cpu %.3f\n", measured, wall, cpuSeconds() - cpuStart);

    for (SDL_Texture* t : pictures)
        SDL_DestroyTexture(t);
    // A number with no loaded picture still holds null, which SDL_FreeSurface ignores.
    for (auto& [n, s] : refilled)
        SDL_FreeSurface(s);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
