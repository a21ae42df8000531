#pragma once

#include "engine/core/object.h"

namespace bw {

// Marker: children are clipped to this object's rect, both when drawn and
// when hit by a pointer.
class RectMask : public ComponentOf<RectMask> {};

}  // namespace bw
