/*
 * Maps each window request to a fixed lowercase phrase, and a value outside the enum to a question
 * mark.
 */
#include "engine/core/window.h"

namespace bw {

const char* toString(WindowRequest request) {
    switch (request) {
        case WindowRequest::Close:
            return "close";
        case WindowRequest::Back:
            return "back";
        case WindowRequest::ToggleFullscreen:
            return "full screen";
    }
    return "?";
}

}  // namespace bw
