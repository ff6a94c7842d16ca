#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animatable.h"
#include "engine/display/Image.h"

namespace eng {

// Frame animation: shows its textures in turn at `fps` while it is on a juggler and playing.
// A clip that does not loop stops on its last frame and sends Event::COMPLETE.
class MovieClip : public Image, public Animatable {
  public:
    explicit MovieClip(std::vector<std::shared_ptr<Texture>> textures, float fps = 12);

    int numFrames() const { return static_cast<int>(_frames.size()); }
    int currentFrame() const { return _frame; }
    // Clamped to the frames; restarts the frame's time.
    void setCurrentFrame(int frame);
    float fps() const { return _fps; }
    void setFps(float fps);
    void addFrame(std::shared_ptr<Texture> texture);

    bool loop = true;
    void play();
    // Pauses and goes back to the first frame.
    void stop();
    void pause();
    bool isPlaying() const { return _playing; }
    // A non-looping clip that reached its end.
    bool isComplete() const { return !loop && !_playing && _completed; }

    void advanceTime(double passedTime) override;

  private:
    std::vector<std::shared_ptr<Texture>> _frames;
    float _fps;
    int _frame = 0;
    double _frameTime = 0;  // time spent on the current frame
    bool _playing = true;
    bool _completed = false;
};

}  // namespace eng
