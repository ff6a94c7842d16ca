// Chef Lumo: the application object runs on the desktop form of the mobile runtime.
#include "engine/platform/App.h"
#include "game/Main.h"

int main(int argc, char** argv) {
    return eng::App::main(argc, argv, {"Chef Lumo", "chef-lumo"},
                          [] { return std::make_unique<lumo::Main>(); });
}
