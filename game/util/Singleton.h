#pragma once

#include <memory>
#include <stdexcept>

#include "game/util/SingletonOwner.h"

namespace lumo {

// The form of a process-wide manager: getInstance() makes the one instance on first use and
// gives it to the current SingletonOwner (the application's); constructing a second one while
// the first lives throws with the manager's refusal text.
template <class T>
class Singleton {
  public:
    static constexpr const char* REFUSAL = "인스턴스 생성 오류";

    static T& getInstance() {
        if (!s_instance) SingletonOwner::current().keep(std::make_unique<T>());
        return static_cast<T&>(*s_instance);
    }
    // The instance if one lives, without making it.
    static T* existing() { return s_instance ? &static_cast<T&>(*s_instance) : nullptr; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

  protected:
    explicit Singleton(const char* refusal = REFUSAL) {
        if (s_instance) throw std::logic_error(refusal);
        s_instance = this;
    }
    ~Singleton() {
        if (s_instance == this) s_instance = nullptr;
    }

  private:
    static inline Singleton* s_instance = nullptr;
};

}  // namespace lumo
