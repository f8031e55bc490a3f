// The showcase: a sunny little arena with cartoon characters, props, lights, particles,
// trails and a panel of every interface widget, to judge the look of the engine layer.
#pragma once

namespace bf {

// Registers the scene "Showcase".
void RegisterShowcaseScene();
// Builds it into the current device (what the registered scene does).
void BuildShowcaseScene();

}  // namespace bf
