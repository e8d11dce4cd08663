/*
 * Shows a trophy's picture fading in over its effects and settles over the session's action bus
 * which trophy of a group stays visible. The constructor subscribes to both trophy actions and
 * then sends its own announcement; the handlers only drop the picture or set the skip flag, and
 * draw acts on both. A trophy crosses the bus as a TrophyInfo with wide text, so one pair of
 * functions converts it each way. The factory at the end adds stars along the picture's outline.
 */
#include "gui/view/trophy_appear_renderer.h"

#include "gui/field/field_action_data.h"
#include "gui/view/star_builders.h"

#include "base/text/code_page.h"
#include "base/config/config_value.h"
#include "core/session/session.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "logic/actions/session_game_actions.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<float> trophy_stars_interval("effect_take_obj/@stars_interval", 1.0f);
const corvel::ConfigValueReadOnly<float> trophy_star_life_time("effect_take_obj/@star_life_time", 1.0f);
const corvel::ConfigValueReadOnly<unsigned> trophy_stars_num_max("effect_take_obj/@stars_num_max", 200);

std::u16string trophy_wide(const std::string& text)
{
    std::u16string wide;
    (void)multibyte_to_wide(text.data(), text.size(), wide);
    return wide;
}

std::string trophy_narrow(const std::u16string& text)
{
    std::string narrow;
    (void)wide_to_multibyte(text.data(), text.size(), narrow, 0);
    return narrow;
}

}  // namespace

// The numbered fields have no meaning of their own, so trophy_of must read them in this same
// order. The handlers find a trophy's identity in value0 to value2 and its group in text1.
TrophyInfo trophy_info(const core::Trophy& t)
{
    TrophyInfo info;
    info.value0 = t.chapter;
    info.value1 = t.slot;
    info.value2 = t.index;
    info.text0 = trophy_wide(t.fname);
    info.value3 = t.price;
    info.value4 = t.pos.x();
    info.value5 = t.pos.y();
    info.value6 = t.depth;
    info.text1 = trophy_wide(t.group);
    return info;
}

core::Trophy trophy_of(const TrophyInfo& info)
{
    core::Trophy t;
    t.chapter = info.value0;
    t.slot = info.value1;
    t.index = info.value2;
    t.fname = trophy_narrow(info.text0);
    t.price = info.value3;
    t.pos = {info.value4, info.value5};
    t.depth = info.value6;
    t.group = trophy_narrow(info.text1);
    return t;
}

TrophyAppearRenderer::TrophyAppearRenderer(core::Session* session, const core::Trophy& trophy, Effects effects,
                                           std::shared_ptr<Tulo::Image> image, math::Point2<int> pos,
                                           std::int32_t depth, float start_alpha)
    : BasicRenderer(depth), m_trophy(trophy), m_effects(std::move(effects)), m_image(std::move(image)), m_pos(pos),
      m_alpha(std::clamp(start_alpha, 0.0f, 255.0f))
{
    // Without a session the picture still fades in and draws, but no other trophy can displace or
    // hide it.
    if (!session)
        return;
    m_client.set_sender(logic::game_packet_sender(session->game_actions()));
    m_client.subscribe(logic::GameActionId::trophy_appears, [this](logic::GameAction& action) {
        const auto data = action.data<logic::GameActionId::trophy_appears>();
        if (!data)
            return;
        const core::Trophy other = trophy_of(data->info);
        // The id check keeps an announcement of this very trophy from removing its own picture.
        // With chapter 1, slot 2, index 0 on show, an announcement of 1, 2, 1 in the same group
        // drops the picture, while 1, 2, 0 leaves it.
        const bool same_id = other.chapter == m_trophy.chapter && other.slot == m_trophy.slot &&
                             other.index == m_trophy.index;
        if (same_group(other) && !same_id)
            m_image.reset();
    });
    m_client.subscribe(logic::GameActionId::trophy_shown, [this](logic::GameAction& action) {
        const auto data = action.data<logic::GameActionId::trophy_shown>();
        // There is no id check here: a preview of this same trophy hides the picture as well.
        if (data && same_group(trophy_of(data->info)))
            m_skip_image = true;
    });
    auto announce = logic::GameAction::with<logic::GameActionId::trophy_appears>(
        std::make_shared<GameActionData_Trophy>(trophy_info(m_trophy)));
    m_client.send(announce);
}

bool TrophyAppearRenderer::same_group(const core::Trophy& other) const
{
    // An empty group means no group, so two ungrouped trophies never displace each other.
    return !m_trophy.group.empty() && other.group == m_trophy.group;
}

void TrophyAppearRenderer::update(float dt)
{
    for (const auto& effect : m_effects)
        effect->update(dt);
    m_effects.remove_if([](const auto& effect) { return effect->is_finished(); });
    // dt is in seconds: from alpha 0, a step of 0.25 gives 63.75, and the cap is reached after one
    // second.
    m_alpha = std::min(m_alpha + 255.0f * dt, 255.0f);
}

void TrophyAppearRenderer::draw(Tulo::Graphics* g)
{
    for (const auto& effect : m_effects)
        effect->draw(g);
    // The flag is cleared before the early return, so each preview action hides the picture for
    // one draw only and must be repeated to keep it hidden.
    const bool skip = m_skip_image;
    m_skip_image = false;
    if (skip || !m_image || !g)
        return;
    g->SetColor(Tulo::Color(255, 255, 255, static_cast<int>(m_alpha)));
    g->DrawImage(m_image.get(), m_pos.x(), m_pos.y());
    // Restores opaque white, so the fade's alpha does not carry over into later drawing.
    g->SetColor(Tulo::Color(255, 255, 255, 255));
}

std::shared_ptr<TrophyAppearRenderer> make_trophy_take_effect(core::Session* session, const core::Trophy& trophy,
                                                              const std::shared_ptr<Tulo::Image>& image,
                                                              math::Point2<int> pos, std::int32_t depth)
{
    TrophyAppearRenderer::Effects effects;
    corvel::Skin* skin = corvel::Skin::instance();
    Tulo::Image* star = skin ? skin->try_image("effect_take_obj") : nullptr;
    auto picture = std::dynamic_pointer_cast<Tulo::MemoryImage>(image);
    // Tracing the outline needs a MemoryImage. Without one, or without the star image, the effect
    // list stays empty and the trophy simply fades in.
    if (star && picture) {
        StarList stars;
        const auto outline = trace_outline(*picture, {0, 0, picture->GetWidth(), picture->GetHeight()}, 0);
        const float life = trophy_star_life_time.value();
        scatter_along_outline(outline, trophy_stars_interval.value(), static_cast<float>(trophy_stars_num_max.value()),
                              [&](math::Point2<float> q, float, float) {
                                  StarParams params;
                                  // An aliasing pointer with an empty owner refers to the star
                                  // without owning it. Releasing the stars therefore never deletes
                                  // the image, which has to outlive them.
                                  params.image = std::shared_ptr<Tulo::Image>(std::shared_ptr<Tulo::Image>{}, star);
                                  // Outline points are relative to the picture: point (12, 5) with
                                  // pos (300, 200) puts a star at (312, 205).
                                  params.position = {q.x() + static_cast<float>(pos.x()),
                                                     q.y() + static_cast<float>(pos.y())};
                                  params.rotation = random_fraction() * 6.2831855f;
                                  params.t1 = params.play_time = life;
                                  stars.push_back({0.0f, std::make_shared<SpotRenderer>(params)});
                              });
        effects.push_back(std::make_shared<EffectRendererSimple>(nullptr, std::move(stars), depth));
    }
    return std::make_shared<TrophyAppearRenderer>(session, trophy, std::move(effects), image, pos, depth, 0.0f);
}

}  // namespace kovra::game::gui
