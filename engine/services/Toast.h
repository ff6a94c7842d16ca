#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

namespace classic {
class Sprite;
class Shape;
class TextField;
}  // namespace classic

// A short notice low on the screen, centred, over everything, taking no input. It stands for about
// two seconds; a new one replaces the one showing. It shows two lines at most: a long path is
// shortened in its middle, other long text cut after its second line.
class Toast {
  public:
    static Toast& shared();

    static constexpr double SHOW_SECONDS = 2.0;
    static constexpr double FADE_SECONDS = 0.3;
    // Where the pill's lower edge sits, as a fraction of the screen's height.
    static constexpr float BOTTOM_EDGE = 618.0f / 800.0f;

    void show(const std::string& message);
    bool showing() const;
    const std::string& message() const { return _message; }

  private:
    void build();
    void hide();
    // The message as the pill shows it: at most two lines at the field's size (see Toast.cpp).
    std::string fitted(const std::string& message);
    bool fitsTwoLines(const std::string& text);

    classic::Sprite* _box = nullptr;  // owned by the classic layer's root
    classic::Shape* _panel = nullptr;
    classic::TextField* _text = nullptr;
    std::string _message;
    std::weak_ptr<void> _boxLife;
    uint64_t _hideCall = 0;
};

}  // namespace eng
