/*
 * Steps through a list of textures by elapsed time and shows the current one through the Image
 * base. advanceTime collects passed time and turns it into whole frames; play, pause, stop and
 * setCurrentFrame change the state it works on. Frame changes keep the quad's size, except for the
 * first frame added to an empty clip.
 */
#include "engine/display/MovieClip.h"

#include <algorithm>

namespace eng {

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> textures, float fps)
    : Image(textures.empty() ? nullptr : textures.front()),
      _frames(std::move(textures)),
      _fps(fps > 0 ? fps : 12) {}

void MovieClip::setCurrentFrame(int frame) {
    if (_frames.empty()) return;
    _frame = std::clamp(frame, 0, numFrames() - 1);
    _frameTime = 0;
    _completed = false;
    setTexture(_frames[_frame]);
}

void MovieClip::setFps(float fps) {
    if (fps > 0) _fps = fps;
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture) {
    bool first = _frames.empty();
    _frames.push_back(std::move(texture));
    if (first) {
        setTexture(_frames.front());
        readjustSize();
    }
}

void MovieClip::play() {
    if (_completed && !loop) setCurrentFrame(0);
    _playing = true;
}

void MovieClip::stop() {
    _playing = false;
    setCurrentFrame(0);
}

void MovieClip::pause() {
    _playing = false;
}

void MovieClip::advanceTime(double passedTime) {
    if (!_playing || _frames.empty() || passedTime <= 0) return;
    const double duration = 1.0 / _fps;
    _frameTime += passedTime;
    int frame = _frame;
    bool completes = false;
    // One long step can pass several frames: at 10 fps, 0.25 s moves two and keeps 0.05 s. The
    // tolerance keeps rounding from delaying a frame.
    while (_frameTime >= duration - 1e-9) {
        _frameTime -= duration;
        if (frame < numFrames() - 1) {
            ++frame;
        } else if (loop) {
            frame = 0;
        } else {
            completes = true;
            _frameTime = 0;
            break;
        }
    }
    if (frame != _frame) {
        _frame = frame;
        setTexture(_frames[_frame]);
    }
    if (completes) {
        _playing = false;
        _completed = true;
        // Sent once the state is final, so a handler may restart the clip.
        dispatchEventWith(Event::COMPLETE);
    }
}

}  // namespace eng
