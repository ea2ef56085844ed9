#pragma once

namespace eng {
class Layer;
}

namespace fishhost {

// The first screen the host shows until the client's login scene exists: gradient and
// colour layers, fish sprites from a generated texture swimming about (named fish1..fish5), a
// TTF title (named title) and a frame counter. A touch on a fish tints it; touches and
// the back key are logged, so a script's effect can be seen. Autoreleased.
eng::Layer* createDemoLayer(float width, float height);

}  // namespace fishhost
