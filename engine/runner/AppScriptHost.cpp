/*
 * Passes script commands on to the App, which is held by reference and must outlive this host.
 * Searches and dumps cover two trees, the scene and the classic layer, while quit goes to the
 * shared Runtime.
 */
#include "engine/runner/AppScriptHost.h"

#include <stdexcept>

#include "engine/classic/Stage.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/InputRecorder.h"
#include "engine/runner/SceneQuery.h"

namespace eng {

double AppScriptHost::frameStep() const {
    return _app.frameStep();
}

void AppScriptHost::touch(int touchId, TouchPhase phase, float stageX, float stageY) {
    // Scripts aim in stage units but processTouch takes window coordinates, so the point is
    // converted first.
    Point w = _app.stageToWindow({stageX, stageY});
    _app.processTouch(touchId, phase, w.x, w.y);
}

void AppScriptHost::back() {
    _app.pressBack();
}

void AppScriptHost::setActive(bool active) {
    _app.setActive(active);
}

void AppScriptHost::screenshot(const std::string& path) {
    BitmapData frame = _app.captureFrame();
    if (!frame.savePng(path)) throw std::runtime_error("cannot write screenshot " + path);
}

nlohmann::json AppScriptHost::find(const std::string& name) {
    // The scene's matches are handed to the second search, so one call answers for both trees.
    nlohmann::json matches = SceneQuery::find(_app.stage(), name);
    return SceneQuery::find(_app.classicStage().root(), name, std::move(matches));
}

nlohmann::json AppScriptHost::dump() {
    return {{"scene", SceneQuery::tree(_app.stage())},
            {"classic", SceneQuery::tree(_app.classicStage().root())}};
}

void AppScriptHost::observed(const std::string& command) {
    // Without a recorder the command goes unrecorded.
    if (InputRecorder* recorder = _app.recorder()) recorder->script(_app.frameCount(), command);
}

void AppScriptHost::quit() {
    Runtime::shared().quit();
}

}  // namespace eng
