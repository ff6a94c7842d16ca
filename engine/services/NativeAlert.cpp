#include "engine/services/NativeAlert.h"

#include <SDL.h>

#include <optional>

#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/InputRecorder.h"
#include "engine/runner/InputReplay.h"
#include "engine/runner/Script.h"
#include "engine/runner/ScriptCall.h"
#include "engine/runner/Trace.h"
#include "engine/services/AlertBox.h"

namespace eng {

namespace {
struct Open {
    size_t buttons;
    NativeAlert::Answer answer;
};
std::optional<Open>& openAlert() {
    static std::optional<Open> open;
    return open;
}
}  // namespace

namespace {

NativeAlert::Dialog& standIn() {
    static NativeAlert::Dialog dialog;
    return dialog;
}

// Without a desktop (the offscreen video driver) nobody could see a message box, and trying forks
// a dialog program, a stall of a large part of a second in a process this size: the alert stays
// open as it does headless.
bool hasDesktop() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::string(driver) != "offscreen";
}

int systemMessageBox(const std::string& title, const std::string& message,
                     const std::vector<std::string>& buttons) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i)
        data.push_back({0, static_cast<int>(i), buttons[i].c_str()});
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                           SDL_GL_GetCurrentWindow(),
                           title.c_str(),
                           message.c_str(),
                           static_cast<int>(data.size()),
                           data.data(),
                           nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        SDL_Log("[NativeAlert] %s", SDL_GetError());
        return -1;
    }
    return chosen;
}

// Records, traces and runs the answer `button` (one of the alert's); `onTheSpot`: given while
// the alert showed, inside its frame, as a message box is.
void settle(int button, const NativeAlert::Answer& answer, bool onTheSpot) {
    if (App* app = App::current(); app && app->recorder()) {
        if (onTheSpot)
            app->recorder()->alertBox(app->frameCount(), button);
        else
            app->recorder()->alert(app->frameCount(), button);
    }
    Trace::emit("alertAnswer", {{"button", button}});
    if (answer) answer(button);
}

}  // namespace

void NativeAlert::setDialog(Dialog dialog) {
    standIn() = std::move(dialog);
}

void NativeAlert::show(const std::string& title, const std::string& message,
                       const std::vector<std::string>& buttons, Answer answer) {
    Trace::emit("alert", {{"title", title}, {"message", message}, {"buttons", buttons}});
    App* app = App::current();
    InputReplay* replay = app ? app->replay() : nullptr;
    Dialog dialog = standIn();
#ifndef __EMSCRIPTEN__
    if (!dialog && !replay && !Runtime::shared().headless() && hasDesktop())
        dialog = systemMessageBox;
#endif
    // A replay answers on the spot what its recording's box answered there; an alert answered
    // later stays open for the replay's own "alert" event.
    std::optional<int> chosen;
    if (replay)
        chosen = replay->takeAlertBoxAnswer(app->frameCount());
    else if (dialog)
        chosen = dialog(title, message, buttons);
    if (!chosen) {
        openAlert() = Open{buttons.size(), std::move(answer)};
#ifdef __EMSCRIPTEN__
        // A page has no dialog of the system's that fits: the engine draws one.
        if (!replay && !dialog)
            AlertBox::open(title, message, buttons,
                           [](int button) { NativeAlert::answer(button); });
#endif
        return;
    }
    // Closed without a button: no answer, as when a phone's dialog is dismissed.
    if (*chosen < 0 || static_cast<size_t>(*chosen) >= buttons.size()) return;
    settle(*chosen, answer, true);
}

bool NativeAlert::pending() {
    return openAlert().has_value();
}

bool NativeAlert::answer(int button) {
    auto& open = openAlert();
    if (!open || button < 0 || static_cast<size_t>(button) >= open->buttons) return false;
    Answer run = std::move(open->answer);
    open.reset();
    AlertBox::close();
    settle(button, run, false);
    return true;
}

void NativeAlert::reset() {
    openAlert().reset();
    AlertBox::close();
}

void NativeAlert::registerScriptCommand() {
    Script::registerCommand(
        "alert", "i", {"BUTTON", "presses BUTTON (0 first) of the open native alert"},
        [](ScriptCall& c) {
            if (!answer(c.integer(0)))
                c.fail("no open alert with a button " + std::to_string(c.integer(0)));
        });
}

}  // namespace eng
