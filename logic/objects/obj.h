#pragma once
// Base of every object that takes part in the play of a level: the material objects the
// player sees and clicks, and the game-rule objects that need the per-frame update and the
// game's action bus. The game drives an object only through update, attach, attach_loaded and
// detach; a subclass overrides the on_* steps it needs (each does nothing here).

#include "base/io/object.h"

namespace kovra::game::logic {

class ObjContext;

class Obj : public io::Object {
public:
    Obj() = default;
    // A copy is a new object: it belongs to no game until it is attached itself.
    Obj(const Obj&) : io::Object() {}
    Obj& operator=(const Obj&) { return *this; }
    ~Obj() override = default;

    // u8 version 0; the game is never written. Loading accepts any version and leaves the
    // object detached.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // The player clicked this object (it was the top object under the click); true when the
    // click was used.
    virtual bool on_click();
    // Per-frame step, dt in seconds.
    virtual void on_update(float dt);
    // The object joins a game that was started anew; game() is already set.
    virtual void on_attach();
    // The object leaves its game; game() is still set.
    virtual void on_detach();
    // The object joins a game that was read back from a saved stream; game() is already set.
    virtual void on_attach_loaded();
    // Runs right after on_attach or on_attach_loaded.
    virtual void on_attached();

    void update(float dt);
    // Sets the game, then on_attach, then on_attached.
    void attach(ObjContext& game);
    // Sets the game, then on_attach_loaded, then on_attached.
    void attach_loaded(ObjContext& game);
    // on_detach, then clears the game.
    void detach();

    // The game the object is attached to; null while detached. Not owned.
    [[nodiscard]] ObjContext* game() const { return m_game; }
    // The game's wider face a room above the objects asks for (LevelContext, BonusContext,
    // PersonsContext); null while detached or when the game does not offer that face.
    template <class Face>
    [[nodiscard]] Face* game_as() const
    {
        return dynamic_cast<Face*>(m_game);
    }

private:
    ObjContext* m_game = nullptr;
};

}  // namespace kovra::game::logic
