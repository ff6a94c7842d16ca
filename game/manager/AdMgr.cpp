#include "game/manager/AdMgr.h"

#include <stdexcept>

#include "engine/runner/Trace.h"

namespace lumo {

namespace {
AdMgr* g_instance = nullptr;
void trace(const char* call, nlohmann::json extra = nlohmann::json::object()) {
    extra["call"] = call;
    eng::Trace::emit("ad", extra);
}
}  // namespace

AdMgr& AdMgr::getInstance() {
    if (!g_instance) new AdMgr();  // lives as long as the process
    return *g_instance;
}

AdMgr::AdMgr() {
    if (g_instance) throw std::logic_error("인스턴스 생성 오류");
    g_instance = this;
}

AdMgr::~AdMgr() {
    if (g_instance == this) g_instance = nullptr;
}

void AdMgr::preLoad() {
    trace("preLoad");
}

void AdMgr::visibleAd(bool show) {
    trace("visibleAd", {{"show", show}});
}

bool AdMgr::showFullBanner(double prob, bool afterClear) {
    trace("showFullBanner", {{"prob", prob}, {"afterClear", afterClear}, {"shown", false}});
    return false;
}

void AdMgr::setAdfreeBtn(eng::Sprite* holder) {
    _adfreeHolder = holder;
    trace("setAdfreeBtn");
}

void AdMgr::isLoadedVideo() {
    trace("isLoadedVideo");
}

void AdMgr::activeAdZem() {
    trace("activeAdZem");
}

void AdMgr::showExit() {
    trace("showExit");
}

}  // namespace lumo
