/*
 * Turns pictures into SDL textures and keeps them between frames. A picture with its own pixels
 * goes through pixelTexture, which holds one streaming texture per picture; the others go through
 * fileTexture, which holds rasters by file name. Between beginBatch and endBatch a missing file
 * raster is queued instead of decoded, and endBatch then decodes the queue on several threads
 * while the calling thread alone makes the textures. sweep judges age by the lastUsed times
 * stamped by get and endBatch, so the three must be given times from one clock.
 */
#include "engine/sdl/sdl_render_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/core/log.h"
#include "engine/sdl/sdl_render_layout.h"

namespace bw {

namespace {

// One limit for both kinds of file: SVG sizes start from it in maxRasterSide, and bitmaps that
// declare more are refused in rasterise.
constexpr int kMaxRasterSide = kMaxPictureSide;

// Compares control blocks rather than addresses, so an expired reference can still be compared,
// and a new picture at a dead one's address is told apart from it.
bool samePicture(const std::weak_ptr<Picture>& w, const Sprite& p) {
    return !w.owner_before(p) && !p.owner_before(w);
}

// The largest raster worth making: what the renderer takes, and twice what its target shows
// (a picture drawn larger than that is mostly off it), or at least the floor given.
int maxRasterSide(SDL_Renderer* renderer, int floor) {
    SDL_RendererInfo info{};
    int side = kMaxRasterSide;
    // When the renderer cannot be asked, or reports 0 for a side, that side's limit is left as it
    // was.
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
        if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
    }
    int w = 0, h = 0;
    // A 1920 x 1080 target allows 3840 a side. A 200 x 100 target would allow 400, but with a
    // floor of 3840 it allows 3840 too.
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0)
        side = std::min(side, std::max(floor, 2 * std::max(w, h)));
    return side;
}

// Whether every pixel is fully opaque, so a copy of it hides what lies below.
bool isOpaque(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    // Indexed formats have no alpha mask either, yet their palette may hold transparent colours,
    // so they do not count as opaque here.
    if (f->Amask == 0 && !SDL_ISPIXELFORMAT_INDEXED(f->format)) return true;
    // The scan below reads 32-bit words straight from memory. For other layouts false means "not
    // known to be opaque", which the caller can treat as ordinary blending.
    if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped in bytes because pitch may be larger than the width times 4; the cast
        // keeps the product from being worked out in int.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & f->Amask) != f->Amask) return false;
    }
    return true;
}

// The smallest rectangle holding every pixel that is not fully transparent; the whole surface
// when that cannot be told.
PixelRect paintedPart(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    const PixelRect whole{0, 0, surface->w, surface->h};
    if (f->Amask == 0 || f->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return whole;
    // Starts inside out, so the first painted row sets all four edges and right stays -1 when
    // nothing is painted.
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
        int first = 0;
        while (first < surface->w && (row[first] & f->Amask) == 0)
            ++first;
        // A blank row must be left here: the backward scan below has no lower bound and relies on
        // a painted pixel to stop at.
        if (first == surface->w) continue;
        int last = surface->w - 1;
        while ((row[last] & f->Amask) == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    // A fully transparent surface gives the whole rectangle, since an empty one means "all of
    // them" in TextureView.
    if (right < 0) return whole;
    // Both edges are inclusive, hence the + 1: columns 3 to 7 of row 2 alone give {3, 2, 5, 1}.
    return {left, top, right - left + 1, bottom - top + 1};
}

std::string pixelsText(Vec2 size) {
    return std::to_string(static_cast<long long>(size.x)) + " x " +
           std::to_string(static_cast<long long>(size.y));
}

}  // namespace

std::uint64_t nextTextureSerial() {
    static std::uint64_t serial = 0;  // main thread only, as every renderer call
    // The first number is 1, so the 0 of a default TextureView does not match a texture that has
    // been made.
    return ++serial;
}

// SDL_DestroyRenderer frees the renderer's textures as well, so these pointers have to be let go
// before their renderer.
void SdlTextureDeleter::operator()(SDL_Texture* t) const {
    SDL_DestroyTexture(t);
}

void SdlSurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

// The surface is copied, not taken over; the caller still owns it afterwards.
SdlTexturePtr makeDrawableTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SdlTexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
    if (!texture) {
        logWarning(std::string("Cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    // SDL carries the surface's own blend mode over to the texture, so it is set here to be the
    // same for every picture.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

// The view only borrows its texture: the pointer holds until the entry is swept or cleared, or a
// pixel picture changes size. A picture that has pixels uses them even if it names a file too.
std::optional<TextureView> TextureCache::get(const Sprite& picture, Vec2 drawnPixels, double now) {
    if (!picture) return std::nullopt;
    if (picture->hasPixels()) return pixelTexture(picture, now);
    return fileTexture(picture, drawnPixels, now);
}

// Looks for a raster near enough to the wanted size, else queues one while batching, else decodes
// it on the spot. Whatever is found gets its time stamped and the picture noted as a user, which
// is what sweep goes by.
std::optional<TextureView> TextureCache::fileTexture(const Sprite& picture, Vec2 drawnPixels,
                                                     double now) {
    const std::string key = picture->file().string();
    if (key.empty()) {
        // failed_ holds file names as well; the prefix sets a picture's name apart from them.
        failOnce("picture:" + picture->name(),
                 "Picture " + picture->name() + " has neither a file nor pixels");
        return std::nullopt;
    }
    // A file that failed is not tried again: nothing takes keys out of failed_, not even clear.
    if (failed_.count(key)) return std::nullopt;
    // This makes an empty list for a new file. The failure paths erase it, and sweep drops a list
    // that is still empty.
    auto& rasters = files_[key];

    // Stays 0 x 0 for bitmap files, which are decoded at their own size and so need just one
    // raster.
    Vec2 want{};
    Raster* found = nullptr;
    if (picture->isVector()) {
        float side = static_cast<float>(maxRasterSide(renderer_, sideFloor_));
        // Rounded up and at least 1, so that 47.2 becomes 48 and a picture shrunk to 0.3 still
        // asks for one pixel.
        Vec2 drawn{std::max(1.0f, std::ceil(drawnPixels.x)),
                   std::max(1.0f, std::ceil(drawnPixels.y))};
        want = fitWithin(drawn, side);
        if (want != drawn && !capped_.count(key)) {
            capped_.insert(key);
            logWarning("Picture " + key + " is drawn at " + pixelsText(drawn) +
                       " pixels; rasterised at " + pixelsText(want) + ", what the screen shows");
        }
        // Among the rasters rasterFits accepts, the one whose two sides differ least in sum wins:
        // for 100 x 50, a 98 x 49 raster is off by 3 and beats a 104 x 52 one, off by 6. The size
        // requested is compared, not the size that came out, as the two differ when a stretch
        // fails.
        float best = 0;
        for (auto& r : rasters) {
            if (!rasterFits(r.requested, want)) continue;
            float off = std::fabs(r.requested.x - want.x) + std::fabs(r.requested.y - want.y);
            if (!found || off < best) {
                found = &r;
                best = off;
            }
        }
    } else if (!rasters.empty()) {
        found = &rasters.front();
    }

    if (!found && batching_) {
        // Rasterised with the rest of the frame's new pictures in endBatch.
        bool noted = std::any_of(pending_.begin(), pending_.end(),
                                 [&](const Pending& p) { return p.key == key && p.want == want; });
        // Two pictures of one file at one size are decoded once. The first is noted as the user;
        // the other joins when it is next drawn.
        if (!noted) pending_.push_back({key, picture->isVector(), want, picture});
        return std::nullopt;
    }
    if (!found) {
        std::string error;
        SdlSurfacePtr surface = rasterise(key, picture->isVector(), want, error);
        // A decoding failure is remembered in failed_, but a refused texture is not, so that one
        // is tried again at the next draw.
        if (!surface) failOnce(key, "Cannot load picture " + key + ": " + error);
        found = surface ? addRaster(key, want, std::move(surface)) : nullptr;
        if (!found) {
            // The list may hold other sizes of the same drawing; those stay.
            if (files_[key].empty()) files_.erase(key);
            return std::nullopt;
        }
    }

    found->lastUsed = now;
    // Once set, this stays for the raster's life, and sweep spares such a raster while it has a
    // living user.
    if (sideFloor_ > 0) found->offScreen = true;
    // One entry per picture, however often it is drawn; otherwise the list would grow with every
    // frame.
    if (std::none_of(found->users.begin(), found->users.end(),
                     [&](const auto& w) { return samePicture(w, picture); }))
        found->users.push_back(picture);
    return TextureView{found->texture.get(), found->width,  found->height,
                       found->opaque,        found->serial, found->painted};
}

// Gives null with error filled in when the file is refused or cannot be decoded. It runs on
// several threads at once in endBatch, so it must keep to its arguments; rasterPixels counts for
// SVGs only.
SdlSurfacePtr TextureCache::rasterise(const std::string& file, bool vector, Vec2 rasterPixels,
                                      std::string& error) {
    SdlSurfacePtr surface;
    if (vector) {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (rw) {
            const int w = static_cast<int>(rasterPixels.x), h = static_cast<int>(rasterPixels.y);
            surface.reset(IMG_LoadSizedSVG_RW(rw, w, h));
            // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not the
            // drawing was read.
            SDL_RWclose(rw);
            // The rasteriser keeps the drawing's shape; a picture stretched to its box is
            // stretched here once, so every frame copies it pixel for pixel.
            if (surface && w > 0 && h > 0 && (surface->w != w || surface->h != h)) {
                // A drawing twice as wide as high, asked for at 100 x 100, comes back as about 100
                // x 50 and is stretched to 100 x 100. The copy takes the source's pixel format
                // because SDL_SoftStretchLinear does not convert between formats.
                SdlSurfacePtr sized(
                    SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format));
                // If the stretch fails the unstretched surface is used, and the raster then takes
                // its real width and height from that.
                if (sized &&
                    SDL_SoftStretchLinear(surface.get(), nullptr, sized.get(), nullptr) == 0)
                    surface = std::move(sized);
            }
        }
    } else {
        // A header that claims a huge picture would make libpng ask for all of it.
        Vec2 declared = readPictureSize(std::filesystem::path(file)).value_or(Vec2{});
        // A size that cannot be read counts as 0 x 0 and passes, which leaves the verdict to
        // IMG_Load.
        if (declared.x > kMaxRasterSide || declared.y > kMaxRasterSide) {
            error = file + " declares " + pixelsText(declared) + " pixels, more than " +
                    std::to_string(kMaxRasterSide) + " a side; not drawn";
            // Leaves before the last lines, which would replace this message with SDL's.
            return nullptr;
        }
        surface.reset(IMG_Load(file.c_str()));
    }
    // IMG_GetError is SDL_GetError, so it also has the text of a file that would not open. SDL
    // keeps errors per thread, so it must be read on the thread that decoded.
    if (!surface) error = IMG_GetError();
    return surface;
}

// Makes the texture and files it under key; the surface is freed on return. The pointer given back
// holds until the file's list changes, since a further push_back may move the rasters.
TextureCache::Raster* TextureCache::addRaster(const std::string& key, Vec2 want,
                                              SdlSurfacePtr surface) {
    ++rasterisations_;
    SdlTexturePtr texture = makeDrawableTexture(renderer_, surface.get());
    if (!texture) return nullptr;
    Raster r;
    r.texture = std::move(texture);
    r.width = surface->w;
    r.height = surface->h;
    r.requested = want;
    // Transparency is read from the surface now, while its pixels are still at hand. An opaque
    // picture needs no second scan for its painted part.
    r.opaque = isOpaque(surface.get());
    r.painted = r.opaque ? PixelRect{0, 0, r.width, r.height} : paintedPart(surface.get());
    r.serial = nextTextureSerial();
    auto& rasters = files_[key];
    rasters.push_back(std::move(r));
    return &rasters.back();
}

// Also forgets what was noted in a batch that was never ended.
void TextureCache::beginBatch() {
    batching_ = true;
    pending_.clear();
}

// The calling thread and up to three helpers take jobs from one counter, and the caller turns
// finished surfaces into textures in job order. True means there were jobs, even if they all
// failed.
bool TextureCache::endBatch(double now) {
    batching_ = false;
    if (pending_.empty()) return false;
    std::vector<Pending> jobs = std::move(pending_);
    // A moved-from vector is valid but its contents are not specified, so it is emptied
    // explicitly.
    pending_.clear();
    struct Result {
        SdlSurfacePtr surface;
        std::string error;
        std::atomic<bool> done{false};
    };
    // Sized once and not grown after: the threads write into its elements, and an atomic member
    // cannot be moved.
    std::vector<Result> results(jobs.size());
    std::atomic<std::size_t> next{0};
    auto take = [&] {
        // Each index goes to one thread. With 3 jobs the calls get 0, 1 and 2, and later calls get
        // 3 or more and stop.
        std::size_t i = next.fetch_add(1);
        if (i >= jobs.size()) return false;
        results[i].surface = rasterise(jobs[i].key, jobs[i].vector, jobs[i].want, results[i].error);
        // Set last, with release: whoever sees done through the acquire load also sees the surface
        // and the error.
        results[i].done.store(true, std::memory_order_release);
        return true;
    };
    // Textures are made on this thread as the pictures come in, so only a few decoded
    // pictures wait in memory at any time.
    std::size_t made = 0;
    // made carries on from call to call, so each job is handled once. Without wait it stops at the
    // first unfinished job: with 0 and 2 done but 1 not, it makes 0 and leaves 2 for later.
    auto makeReady = [&](bool wait) {
        for (; made < jobs.size(); ++made) {
            Result& result = results[made];
            if (!result.done.load(std::memory_order_acquire)) {
                if (!wait) return;
                // Waiting is for after the counter has run out. By then each job has been taken,
                // so a helper is sure to finish it; earlier this could spin on a job nobody had
                // started.
                while (!result.done.load(std::memory_order_acquire))
                    std::this_thread::yield();
            }
            const Pending& job = jobs[made];
            if (!result.surface) {
                failOnce(job.key, "Cannot load picture " + job.key + ": " + result.error);
                if (files_[job.key].empty()) files_.erase(job.key);
                continue;
            }
            if (Raster* r = addRaster(job.key, job.want, std::move(result.surface))) {
                r->lastUsed = now;
                // The picture may have gone since it was noted. The raster then has no user and
                // sweep treats it as a spare.
                if (auto picture = job.picture.lock()) r->users.push_back(picture);
            }
        }
    };
    // The caller works too, hence the - 1 in each term: 10 jobs on 8 cores give min(9, 3, 7) = 3
    // helpers, and a single job gives none. hardware_concurrency may be 0 when unknown, which
    // counts as 1.
    const std::size_t helpers =
        std::min({jobs.size() - 1, kRasterThreads - 1,
                  static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()) - 1)});
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back([&take] {
            while (take()) {
            }
            SDL_TLSCleanup();  // SDL keeps error texts per thread, never freed for ours
        });
    // After each picture it decodes itself, the caller makes textures of those that are ready.
    while (take())
        makeReady(false);
    makeReady(true);
    // The helpers use this function's locals by reference and may still be leaving their loop, so
    // they must end before it returns.
    for (auto& t : threads)
        t.join();
    return true;
}

std::optional<TextureView> TextureCache::pixelTexture(const Sprite& picture, double now) {
    // Makes an empty entry for a new picture; its empty reference then fails the test below and is
    // filled in.
    PixelTexture& entry = pixels_[picture.get()];
    // The map goes by address, and a new picture may sit where a dead one was. Its entry starts
    // afresh, so the old texture is not shown for it.
    if (!samePicture(entry.picture, picture)) {
        entry = PixelTexture{};
        entry.picture = picture;
    }
    entry.lastUsed = now;

    const PixelBuffer& px = picture->pixels();
    // Four bytes a pixel: 16 x 16 needs exactly 1024. A short buffer would make the upload read
    // past its end.
    const bool valid = px.width > 0 && px.height > 0 &&
                       px.rgba.size() == static_cast<std::size_t>(px.width) *
                                             static_cast<std::size_t>(px.height) * 4;
    if (!valid) {
        // Noting the version keeps the warning to one for each bad version, not one a frame.
        if (entry.version != picture->version()) {
            logWarning("Picture " + picture->name() + ": pixels do not match " +
                       std::to_string(px.width) + " x " + std::to_string(px.height) + " RGBA");
            entry.version = picture->version();
        }
        // The next valid buffer finds no texture, makes one and sets version to 0, so the version
        // noted above does not hold its upload back.
        entry.texture.reset();
        return std::nullopt;
    }
    if (!entry.texture || entry.width != px.width || entry.height != px.height) {
        entry.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STREAMING, px.width, px.height));
        if (!entry.texture) {
            logWarning("Cannot make a " + std::to_string(px.width) + " x " +
                       std::to_string(px.height) + " texture for " + picture->name() + ": " +
                       SDL_GetError());
            // This destroys entry, so nothing may touch it after this line.
            pixels_.erase(picture.get());
            return std::nullopt;
        }
        SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        entry.width = px.width;
        entry.height = px.height;
        // 0 stands for "nothing uploaded yet" and makes the upload below take the whole picture.
        entry.version = 0;
        entry.serial = nextTextureSerial();
    }
    if (entry.version != picture->version()) {
        // A new texture takes everything; after that only what changed since the last upload.
        const PixelRect whole{0, 0, px.width, px.height};
        const PixelRect part = entry.version == 0 ? whole : picture->changedSinceUpload();
        if (part == whole || part.empty()) {
            SDL_UpdateTexture(entry.texture.get(), nullptr, px.rgba.data(), px.width * 4);
        } else {
            const SDL_Rect rect{part.x, part.y, part.width, part.height};
            // The row step is still that of the whole buffer: a part 10 wide in a buffer 100 wide
            // advances 400 bytes a row, not 40.
            SDL_UpdateTexture(entry.texture.get(), &rect, px.at(part.x, part.y), px.width * 4);
        }
        picture->markUploaded();
        entry.version = picture->version();
        entry.serial = nextTextureSerial();
    }
    // Pixels are not scanned for transparency; false and an empty painted part claim nothing about
    // them.
    return TextureView{entry.texture.get(), entry.width, entry.height, false, entry.serial, {}};
}

void TextureCache::sweep(double now) {
    // A picture as large as a quarter of the screen is a scene's backdrop: few scenes share
    // one, and keeping the splash's would raise the start-up's peak memory.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // For 1920 x 1080 this is 518400 pixels, so a 720 x 720 spare is just too large. If the size
    // cannot be read it is 0, and the only spares kept are those for photos.
    const long largestSpare = static_cast<long>(outW) * outH / 4;
    std::size_t spareBytes = 0;
    const auto isSpare = [&](const Raster& r) {
        return r.users.empty() || now - r.lastUsed > kKeepSeconds;
    };
    for (auto it = files_.begin(); it != files_.end();) {
        auto& rasters = it->second;
        // A file's latest size not drawn for a while (a status icon between its turns) is
        // kept like a scene's leftover: it is likely drawn at that size again. So is a size
        // drawn for a photo, however large, while its scene lasts: the next photo comes after
        // the shutter's lock. Other sizes of a file still drawn (a pulse's) go.
        double latest = 0.0;
        for (const Raster& r : rasters)
            latest = std::max(latest, r.lastUsed);
        std::erase_if(rasters, [&](Raster& r) {
            // Must come before isSpare, which takes an empty list to mean that no user is left;
            // expired references would still fill it.
            std::erase_if(r.users, [](const auto& w) { return w.expired(); });
            if (!isSpare(r)) return false;
            const bool forPhotos = r.offScreen && !r.users.empty();
            // For a pulse last drawn at 40 pixels at second 10 and at 44 at second 14, the first
            // size goes at second 14: it is 4 seconds old and not the latest.
            if (!r.users.empty() && r.lastUsed < latest && !forPhotos) return true;
            if (static_cast<long>(r.width) * r.height >= largestSpare && !forPhotos) return true;
            spareBytes +=
                static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4;
            return false;
        });
        it = rasters.empty() ? files_.erase(it) : std::next(it);
    }
    // 32 MiB holds eight spares of 1024 x 1024, at 4 MiB each.
    if (spareBytes > kSpareBytes) {
        // The most recently drawn spares stay, as many as the budget holds.
        std::vector<std::pair<double, const Raster*>> spares;
        // Holds addresses of rasters inside their lists, so no list may change until dropped has
        // been used.
        for (const auto& [file, rasters] : files_)
            for (const Raster& r : rasters)
                if (isSpare(r)) spares.emplace_back(r.lastUsed, &r);
        std::sort(spares.begin(), spares.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        std::set<const Raster*> dropped;
        std::size_t kept = 0;
        // A spare that does not fit is passed over, but a smaller, older one may still fit: with
        // 30 MiB kept, 4 MiB is dropped and a following 1 MiB stays.
        for (const auto& [used, r] : spares) {
            const std::size_t bytes =
                static_cast<std::size_t>(r->width) * static_cast<std::size_t>(r->height) * 4;
            if (kept + bytes <= kSpareBytes)
                kept += bytes;
            else
                dropped.insert(r);
        }
        for (auto it = files_.begin(); it != files_.end();) {
            std::erase_if(it->second, [&](const Raster& r) { return dropped.count(&r) != 0; });
            it = it->second.empty() ? files_.erase(it) : std::next(it);
        }
    }
    // Pixel textures get no spare budget, as they can be uploaded again from the picture's own
    // pixels.
    std::erase_if(pixels_, [now](const auto& kv) {
        return kv.second.picture.expired() || now - kv.second.lastUsed > kKeepSeconds;
    });
}

// Forgets textures but not failures, so files in failed_ stay undrawn. Views handed out before
// this are no longer valid.
void TextureCache::clear() {
    files_.clear();
    pixels_.clear();
}

std::size_t TextureCache::size() const {
    std::size_t n = pixels_.size();
    for (const auto& [file, rasters] : files_)
        n += rasters.size();
    return n;
}

std::size_t TextureCache::rasterCount(const std::filesystem::path& file) const {
    // Uses find, as operator[] would add an empty list for a file merely asked about.
    auto it = files_.find(file.string());
    return it == files_.end() ? 0 : it->second.size();
}

void TextureCache::failOnce(const std::string& key, const std::string& why) {
    // insert tells whether the key was new, so the reason is logged the first time only.
    if (failed_.insert(key).second) logWarning(why);
}

}  // namespace bw
