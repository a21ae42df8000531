#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace bw {

class Component;

// A type's name as a reader writes it: "PetControl", "std::out_of_range".
std::string typeName(const std::type_info& type);

// Lines already written for one owner, so a fault that repeats every frame is logged once.
class ReportedFaults {
  public:
    // False when the line was written before.
    bool add(const std::string& line);

  private:
    static constexpr std::size_t kKept = 16;
    std::vector<std::string> lines_;
};

// One error line for an exception that escaped app code, naming what threw and where:
// "MissingReference: Ref<Image> is empty, in Canvas/Panel (PetControl.update)".
void reportEscaped(Component& component, std::string_view call, const std::exception_ptr& error);
void reportEscaped(std::string_view where, const std::exception_ptr& error,
                   ReportedFaults* seen = nullptr);

// Runs app code for the engine. Whatever it throws is logged and goes no further; the caller
// goes on with the next component. Returns false when it threw.
template <class F>
bool guarded(Component& component, std::string_view call, F&& run) {
    try {
        std::forward<F>(run)();
        return true;
    } catch (...) {
        reportEscaped(component, call, std::current_exception());
        return false;
    }
}

template <class F>
bool guarded(std::string_view where, F&& run, ReportedFaults* seen = nullptr) {
    try {
        std::forward<F>(run)();
        return true;
    } catch (...) {
        reportEscaped(where, std::current_exception(), seen);
        return false;
    }
}

}  // namespace bw
