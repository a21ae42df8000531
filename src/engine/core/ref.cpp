/*
 * Builds the error text for an empty Ref, adding what was destroyed if its token carries a name.
 */
#include "engine/core/ref.h"

#include "engine/core/guard.h"

namespace bw {

void throwMissingReference(const std::type_info& type, const LifeToken* token) {
    std::string text = "Ref<" + typeName(type) + "> is empty";
    if (token && !token->what.empty()) text += " (" + token->what + " was destroyed)";
    throw MissingReferenceError(text);
}

}  // namespace bw
