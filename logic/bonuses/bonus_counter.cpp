/*
 * Counts one action from the moment the object joins a game and passes prize requests to the
 * derived class. Both attach paths end in listen(), but only a new level asks enabled() first.
 */
#include "logic/bonuses/bonus_counter.h"

#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/bonuses/bonus_context.h"

namespace kovra::game::logic {

namespace {
}  // namespace

void BonusCounter::save(io::OStream& out) const
{
    Obj::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, m_count);
}

void BonusCounter::load(io::IStream& in)
{
    Obj::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<4>(in, m_count);
}

void BonusCounter::on_attach()
{
    if (enabled())
        listen();
    else
        game()->remove_obj(this);
}

void BonusCounter::on_attach_loaded()
{
    listen();
}

void BonusCounter::listen()
{
    // The client is connected before it subscribes, because both subscriptions go through it.
    connect_to_registry(*game(), m_client);
    m_client.subscribe(m_counted_action, [this](GameAction&) { ++m_count; });
    m_client.subscribe(m_prize_action, [this](GameAction& action) { on_prize(action); });
}

}  // namespace kovra::game::logic
