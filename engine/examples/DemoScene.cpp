#include "engine/examples/DemoScene.h"

namespace eng {

void DemoScene::start(App&) {}

}  // namespace eng
