#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace orchard::art {

// The pictures and sounds of the block game, registered to be made when first used. Picture
// sizes are in the scene's interface units: the screen is 2048 high, a grid cell 100 wide.
void RegisterBlocks1010Art(engine::Engine& engine);

// "Star1010/Sprites/" + name.
std::string Blocks1010Sprite(const std::string& name);

}  // namespace orchard::art
