#pragma once

#include <memory>

namespace eng {

// Something deferred work may be scoped to: the juggler drops calls and tween callbacks owned by
// an object once it is gone, so no callback ever runs on a destroyed owner.
class Lifetime {
  public:
    Lifetime() : _life(std::make_shared<int>(0)) {}
    virtual ~Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // Alive while this object is; lets deferred work find out that its owner is gone.
    std::weak_ptr<void> lifeToken() const { return _life; }

  private:
    std::shared_ptr<int> _life;
};

}  // namespace eng
