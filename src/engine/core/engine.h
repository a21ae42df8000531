#pragma once

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/imaging.h"
#include "engine/core/lru_budget.h"
#include "engine/core/object.h"
#include "engine/core/quit_signal.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/window.h"

namespace bw {

class AssetLoader;
class TweenManager;
struct Services;

// A piece of the engine that joins the frame at fixed points: input, physics, audio, drawing.
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    virtual void beginFrame(Engine&) {}   // after the clock, before any update
    virtual void physicsStep(Engine&) {}  // before starts and updates
    virtual void afterUpdate(Engine&) {}  // after updates, timed calls and routines
    virtual void render(Engine&) {}       // after late updates
    virtual void endFrame(Engine&) {}     // after end-of-frame routines
    virtual void sceneUnloading(Engine&) {}
    // Game time at which it must see a frame though nothing else is due (infinity: never).
    virtual double dueTime() const { return std::numeric_limits<double>::infinity(); }
};

struct SceneEntry {
    SceneBuilder builder;
    std::vector<std::string> preload;  // asset keys a background load decodes first
    bool comingSoon = false;           // a placeholder until the activity is built
};

class Engine {
  public:
    explicit Engine(std::unique_ptr<Services> services);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    Services& services() { return *services_; }
    AssetLoader& assets() { return *assets_; }
    TweenManager& tweens() { return *tweens_; }

    // Canvas: reference resolution 1920 x 1080 scaled to the window.
    static constexpr Vec2 kReferenceResolution{1920.0f, 1080.0f};
    void setScreenSize(int widthPixels, int heightPixels);
    Vec2 screenSize() const { return screen_; }
    float scaleFactor() const { return scale_; }
    Vec2 canvasSize() const { return screen_ / scale_; }
    Vec2 screenToWorld(Vec2 screenPixelsTopLeft) const;
    Vec2 worldToScreen(Vec2 world) const;

    // What the layers above keep once per engine (registries, values their scenes share),
    // made on first use and gone with the engine's objects: another engine has its own.
    template <class T>
    T& state() {
        return state<T>(&kStateKey<T>, T{});
    }
    // The same, one value per key (a PerEngine's address), first set to initial.
    template <class T>
    T& state(const void* key, const T& initial) {
        std::shared_ptr<void>& slot = states_[key];
        if (!slot) slot = std::make_shared<T>(initial);
        return *static_cast<T*>(slot.get());
    }

    // Subsystems, looked up by type.
    template <class T>
    T& addSubsystem(std::unique_ptr<T> system) {
        T& ref = *system;
        subsystems_.push_back(std::move(system));
        subsystemsByType_.clear();
        return ref;
    }
    // Cast once per type and kept until a subsystem is added, since input and the draw ask
    // every frame. Main thread only.
    template <class T>
    T* subsystem() const {
        for (const auto& [type, found] : subsystemsByType_)
            if (*type == typeid(T)) return static_cast<T*>(found);
        T* found = nullptr;
        for (auto& s : subsystems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        subsystemsByType_.emplace_back(&typeid(T), found);
        return found;
    }

    // The finished frame, read back through whichever subsystem draws; null when none does.
    FrameReader* frameReader() const { return subsystem<FrameReader>(); }
    // Picture files into pixels, through the backend's decoder. Nothing, with one log line,
    // when there is no decoder or the file cannot be decoded. What was decoded is kept, by
    // file, size and the file's time and length, within kDecodedPictureBudgetBytes, least
    // recently used out: a scene entered again decodes nothing.
    static constexpr std::size_t kDecodedPictureBudgetBytes = 32u << 20;
    void setPictureDecoder(std::shared_ptr<PictureDecoder> decoder) {
        std::lock_guard lock(decodedMutex_);
        decoder_ = std::move(decoder);
        decoded_.clear();
    }
    std::shared_ptr<PictureDecoder> pictureDecoder() const { return decoder_; }
    std::optional<PixelBuffer> decodePicture(const std::filesystem::path& file, int width = 0,
                                             int height = 0);

    // Scenes.
    void registerScene(const std::string& name, SceneEntry entry);
    bool hasScene(const std::string& name) const { return catalogue_.count(name) != 0; }
    const std::map<std::string, SceneEntry>& catalogue() const { return catalogue_; }
    // Replaces the active scene at the end of this frame.
    void loadScene(const std::string& name);
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    // Whether a scene asked for with loadSceneAsync is still to be shown.
    bool loadingScene() const { return asyncLoad_ != nullptr; }
    // Builds and activates a scene right away; for start-up and tests outside a frame. Asked
    // for during a frame (or while a scene is being replaced) it waits for the frame's end,
    // as loadScene does.
    void loadSceneNow(const std::string& name);
    Scene* activeScene() const { return active_.get(); }
    std::string activeSceneName() const { return active_ ? active_->name() : std::string(); }
    Scene& persistentScene() { return *persistent_; }
    void dontDestroyOnLoad(GameObject& object);
    long sceneLoadCount() const { return sceneLoads_; }

    // Objects.
    GameObject* find(std::string_view name) const;  // active objects of every loaded scene
    std::vector<GameObject*> findAll(std::string_view name) const;
    void destroy(GameObject& object);  // at the end of the frame
    void destroy(Component& component);

    // One frame. realSeconds is a monotonic reading (ignored with a fixed step).
    void step(double realSeconds = 0.0);
    void stepFrames(int frames, double realStart = 0.0);
    bool inFrame() const { return inFrame_; }
    void requestQuit() { quit_ = true; }
    // Also true once a quit signal arrived (see quit_signal.h).
    bool quitRequested() const { return quit_ || quitSignalled(); }
    // A close, back or full-screen request of the window (platform/window.h): handed to the
    // listeners in the next frame, right after the pointer input.
    void postWindowRequest(WindowRequest request) { windowRequests_.push_back(request); }
    // The app is back from the background: every ForegroundListener hears it now.
    void notifyForeground();

    // Root objects of every loaded scene, drawing order: scene first, persistent on top.
    std::vector<GameObject*> roots() const;

    // Timed calls (used through Component::invoke).
    void scheduleInvoke(Component& owner, const std::string& name, double due);
    void cancelInvokes(const Component& owner, const std::string* name);
    bool hasInvoke(const Component& owner, const std::string* name) const;
    // The earliest game time at which a timed call or a routine waiting seconds is due, the
    // current time while a tween runs; infinity when nothing waits for a time.
    double nextDueTime() const;
    // Whether something changes from frame to frame without a due time: a routine waiting for
    // a frame or a condition, an animation under way, assets or a scene still loading.
    bool needsPolling() const;
    RoutineId nextRoutineId() { return ++routineIds_; }

  private:
    friend class GameObject;
    struct PendingInvoke {
        Ref<Component> owner;
        const Component* key;
        std::string name;
        double due;
        std::uint64_t seq;
    };

    void runTimers();
    void deliverWindowRequests();
    bool offerWindowRequest(WindowRequest request);
    // The enabled components of type T in active objects, the persistent scene's first.
    template <class T>
    std::vector<Ref<Component>> enabledListeners() const;
    void runRoutines(WaitKind phase);
    void flushDestroys();
    void activatePending();
    void updateAsyncLoad();
    void replaceScene(const std::string& name);
    void wakeScene(Scene& scene);
    template <class Hook>
    void eachSubsystem(const char* hook, Hook&& run);
    std::vector<Component*> liveComponents() const;

    std::unique_ptr<Services> services_;
    std::unique_ptr<AssetLoader> assets_;
    std::unique_ptr<TweenManager> tweens_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    mutable std::vector<std::pair<const std::type_info*, void*>> subsystemsByType_;
    template <class T>
    static constexpr char kStateKey = 0;  // its address keys state<T>()
    std::map<const void*, std::shared_ptr<void>> states_;
    std::shared_ptr<PictureDecoder> decoder_;
    std::mutex decodedMutex_;  // decodePicture may be called from a writer's thread
    LruBudget<std::string, PixelBuffer> decoded_{kDecodedPictureBudgetBytes};
    Clock clock_;
    Random random_;
    Vec2 screen_{1920.0f, 1080.0f};
    float scale_ = 1.0f;
    std::map<std::string, SceneEntry> catalogue_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<std::string> pendingLoad_;
    std::shared_ptr<SceneLoad> asyncLoad_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<PendingInvoke> invokes_;
    std::vector<WindowRequest> windowRequests_;
    std::uint64_t invokeSeq_ = 0;
    RoutineId routineIds_ = 0;
    long sceneLoads_ = 0;
    bool inFrame_ = false;
    bool replacing_ = false;
    bool tearingDown_ = false;
    bool quit_ = false;
    ReportedFaults faults_;  // of subsystems, completions and tweens
};

// A value that lives for a run and that each engine has its own copy of: `value(engine)`.
template <class T>
class PerEngine {
  public:
    PerEngine() = default;
    explicit PerEngine(T initial) : initial_(std::move(initial)) {}
    PerEngine(const PerEngine&) = delete;
    PerEngine& operator=(const PerEngine&) = delete;
    T& operator()(Engine& engine) const { return engine.state<T>(this, initial_); }

  private:
    T initial_{};
};

}  // namespace bw
