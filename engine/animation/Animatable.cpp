/*
 * Destroying an animatable takes it off its juggler, leaving no dangling pointer.
 */
#include "engine/animation/Animatable.h"

#include "engine/animation/Juggler.h"

namespace eng {

Animatable::~Animatable() {
    if (_juggler) _juggler->remove(this);
}

}  // namespace eng
