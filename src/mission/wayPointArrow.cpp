/*
 * Looks up the tagged targets afresh every frame and turns towards each live one; with none, the
 * arrow keeps its rotation.
 */
#include "mission/wayPointArrow.h"

#include "platform/Engine.h"

void wayPointArrow::start() {
    Destinations = platform::findGameObjectsWithTag("Destination");
}

void wayPointArrow::update() {
    Destinations = platform::findGameObjectsWithTag("Destination");
    for (platform::GameObject* d : Destinations)
        if (!d->destroyed()) transform().lookAt(d->transform().position());
}
