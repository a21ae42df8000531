/*
 * Turns an exception that escaped app code into one readable log line. The component overload
 * works out the place from the object's path, the type and the call, then hands over to the
 * general overload together with the component's own fault list. That list decides whether the
 * line is logged or has been seen already.
 */
#include "engine/core/guard.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace bw {

std::string typeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The engine's own namespaces say nothing to the reader.
    for (std::string_view noise : {"(anonymous namespace)::", "bw::"}) {
        // The search resumes at the erased position, because the next match may now start there.
        for (auto at = name.find(noise); at != std::string::npos; at = name.find(noise, at))
            name.erase(at, noise.size());
    }
    return name;
}

bool ReportedFaults::add(const std::string& line) {
    if (std::find(lines_.begin(), lines_.end(), line) != lines_.end()) return false;
    // Once kKept lines are held, a new line is no longer remembered, so it returns true on each
    // repeat.
    if (lines_.size() < kKept) lines_.push_back(line);
    return true;
}

namespace {

std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const MissingReferenceError& e) {
        return std::string("MissingReference: ") + e.what();
    } catch (const std::exception& e) {
        return typeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

}  // namespace

void reportEscaped(Component& component, std::string_view call, const std::exception_ptr& error) {
    std::string where =
        (component.attached() ? component.gameObject().path() : std::string("no object")) + " (" +
        typeName(typeid(component)) + "." + std::string(call) + ")";
    reportEscaped(where, error, &component.faults());
}

void reportEscaped(std::string_view where, const std::exception_ptr& error, ReportedFaults* seen) {
    std::string line = describe(error) + ", in " + std::string(where);
    if (!seen || seen->add(line)) logError(line);
}

}  // namespace bw
