// The engine's demo scene as a program of its own: every facility of the engine in one screen.
#include "engine/examples/DemoScene.h"
#include "engine/platform/App.h"

int main(int argc, char** argv) {
    return eng::App::main(argc, argv, {"Engine demo", "engine-demo"},
                          [] { return std::make_unique<eng::DemoScene>(); });
}
