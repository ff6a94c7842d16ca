// Chef Lumo: the application object runs on the desktop form of the mobile runtime.
#include "game/Main.h"
#include "engine/platform/App.h"

int main(int argc, char** argv) {
    return eng::App::main(argc, argv, {"Chef Lumo", "chef-lumo"},
                          [] { return std::make_unique<lumo::Main>(); });
}
