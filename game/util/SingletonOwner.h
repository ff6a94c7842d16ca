#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace lumo {

// Owns the process-wide managers while it lives and ends them with itself, newest first, so a
// manager made by another is gone before the one it calls. The application holds one for its
// whole run; managers asked for outside any application go to one the process ends at exit.
class SingletonOwner {
  public:
    SingletonOwner();
    ~SingletonOwner();
    SingletonOwner(const SingletonOwner&) = delete;
    SingletonOwner& operator=(const SingletonOwner&) = delete;

    // The innermost owner alive, else the process's own.
    static SingletonOwner& current();

    template <class T>
    T& keep(std::unique_ptr<T> object) {
        T& out = *object;
        _held.push_back(std::make_unique<Held<T>>(std::move(object)));
        return out;
    }
    // Hands an object back to whoever places it (a popup its layer takes over); null when no
    // owner alive holds it.
    template <class T>
    static std::unique_ptr<T> release(T* object) {
        std::unique_ptr<HeldBase> found = detach(object);
        if (!found) return nullptr;
        return std::move(static_cast<Held<T>&>(*found).object);
    }
    // Ends what this owner holds, newest first.
    void endAll();

  private:
    struct HeldBase {
        virtual ~HeldBase() = default;
        virtual const void* address() const = 0;
    };
    template <class T>
    struct Held : HeldBase {
        explicit Held(std::unique_ptr<T> o) : object(std::move(o)) {}
        const void* address() const override { return object.get(); }
        std::unique_ptr<T> object;
    };
    static std::unique_ptr<HeldBase> detach(const void* object);

    std::vector<std::unique_ptr<HeldBase>> _held;
    SingletonOwner* _outer = nullptr;
};

}  // namespace lumo
