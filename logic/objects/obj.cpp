/*
 * Supplies the do-nothing defaults of the on_* steps and the fixed sequences around them, which
 * keep the game pointer set while a step runs.
 */
#include "logic/objects/obj.h"

#include "base/io/stream_values.h"

#include <cstdint>

namespace kovra::game::logic {

void Obj::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
}

void Obj::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);  // every version reads alike
    // A loaded object has no game until attach_loaded or attach sets one.
    m_game = nullptr;
}

bool Obj::on_click()
{
    return false;
}

void Obj::on_update(float) {}
void Obj::on_attach() {}
void Obj::on_detach() {}
void Obj::on_attach_loaded() {}
void Obj::on_attached() {}

void Obj::update(float dt)
{
    on_update(dt);
}

void Obj::attach(ObjContext& game)
{
    m_game = &game;
    on_attach();
    on_attached();
}

void Obj::attach_loaded(ObjContext& game)
{
    m_game = &game;
    on_attach_loaded();
    on_attached();
}

void Obj::detach()
{
    // Runs first because on_detach may still need game().
    on_detach();
    m_game = nullptr;
}

}  // namespace kovra::game::logic
