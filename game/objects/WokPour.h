#pragma once

namespace eng {
class DisplayObject;
class MovieClip;
}  // namespace eng

namespace lumo {

class FrypanObj;

// A container brought to the wok, tilted to pour and taken away again: the steps of one pouring
// action. The regular form slides in from the right and fades its wok picture in; the other forms
// differ where their names say.
class WokPour {
  public:
    enum Form { REGULAR, OIL, OIL2, OYSTER, WATER, STARCH, JANG };
    struct Spec {
        const char* name;  // the action
        float x, y;        // working place
        const char* capSound;
        float angle;  // degrees, negative counter-clockwise
        const char* pourSound;
        Form form = REGULAR;
    };

    // `drop` (the pour animation) and `added` (what the pour adds to the wok) may be null.
    WokPour(const Spec& spec, eng::DisplayObject* box, eng::MovieClip* drop,
            eng::DisplayObject* added);

    const char* name() const { return _spec.name; }
    // Delayed calls are the wok's own, so they end with it.
    void run(int step, FrypanObj& wok) const;

  private:
    bool bowl() const { return _spec.form == STARCH || _spec.form == JANG; }
    void later(FrypanObj& wok, double seconds, int step) const;
    static void replay(eng::MovieClip* clip);
    void hideDrop() const;
    static void sound(const char* cls);

    Spec _spec;
    eng::DisplayObject* _box;
    eng::MovieClip* _drop;
    eng::DisplayObject* _added;
};

}  // namespace lumo
