#pragma once

namespace eng {

class Juggler;

// Anything a juggler advances: tweens, delayed calls, frame animations, particle systems.
class Animatable {
  public:
    virtual ~Animatable();
    virtual void advanceTime(double passedTime) = 0;

  private:
    friend class Juggler;
    Juggler* _juggler = nullptr;  // set while on a juggler; the destructor takes it off
};

}  // namespace eng
