// Runs the engine's demo scene until the game's own shell takes over this entry point.
#include "engine/examples/DemoScene.h"
#include "engine/platform/App.h"

int main(int argc, char** argv) {
    return eng::App::main(argc, argv, [] { return std::make_unique<eng::DemoScene>(); });
}
