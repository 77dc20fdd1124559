// BlobShadow: a soft dark spot on the ground under an object (a bike and its riders, a figure), the cheap
// stand-in for a cast shadow. The renderer lays it flat just above the height of the object's origin (its
// feet or wheels), turned to the object's heading but never leaning with it, shifted and stretched the way
// the sun throws shadows, and blends it over the ground after the opaque pass.
#pragma once

#include "platform/Component.h"

namespace platform::render {

class BlobShadow : public Component {
public:
    float radius = 0.45f;   // metres, half its width
    float length = 0.45f;   // metres, half its length along the object's forward axis
    float darkness = 0.5f;  // the share of the light it takes at its centre, 0..1
};

}  // namespace platform::render
