/*
 * Carries a lesson from its gate to the player's record. attach() comes first, since without a
 * tutor may_start() refuses; take_items() then runs the subclass's teach() and counts a showing,
 * and mark_learned() clears m_active, after which take_items() returns nothing.
 */
#include "gui/tutor/tutor_lesson.h"

#include "core/campaign/campaign_player.h"
#include "core/session/session.h"
#include "gui/desktop/game_desktop.h"
#include "gui/tutor/tutor.h"
#include "gui/tutor/tutor_config.h"
#include "gui/tutor/tutor_tooltip.h"
#include "logic/actions/session_game_actions.h"
#include "logic/game/game.h"

#include <algorithm>

namespace kovra::game {

TutorLesson::TutorLesson(int id) : m_id(id), m_teach_interval(tutor_config::teach_interval_min.value()) {}

TutorLesson::~TutorLesson() = default;

bool TutorLesson::may_start()
{
    if (!m_tutor || !m_tutor->can_teach(m_teach_interval))
        return false;
    if (const gui::GameDesktop* desktop = m_tutor->desktop()) {
        const logic::Game* game = desktop->game();
        // The game hands out a weak reference to the object's window, so an expired one means that
        // no such window is open.
        const bool dyn_obj_open = game && !game->dyn_obj_in_separate_window().expired();
        return !desktop->has_live_ghost() && !dyn_obj_open && desktop->play_input_enabled() &&
               !desktop->pair_half_taken();
    }
    return true;
}

// The tutor pointer and m_active are set before on_attach(), so a subclass can already use
// client() there. Without a player record the lesson starts active.
void TutorLesson::attach(Tutor& tutor)
{
    m_tutor = &tutor;
    const core::CampaignPlayer* player = tutor.player();
    m_active = !(player && player->lesson_shown(static_cast<std::uint32_t>(m_id)));
    on_attach();
}

void TutorLesson::detach()
{
    m_client.disconnect_all();
    m_tutor = nullptr;
}

TutorItems TutorLesson::take_items()
{
    if (!m_active)
        return {};
    TutorItems items = teach();
    if (!items.empty()) {
        // Tooltips of earlier showings stay in the list, so hide_items() closes those too.
        m_items.insert(m_items.end(), items.begin(), items.end());
        if (core::CampaignPlayer* player = m_tutor ? m_tutor->player() : nullptr)
            player->count_lesson(static_cast<std::uint32_t>(m_id));
    }
    return items;
}

void TutorLesson::mark_learned()
{
    if (core::CampaignPlayer* player = m_tutor ? m_tutor->player() : nullptr)
        player->set_lesson_shown(static_cast<std::uint32_t>(m_id));
    m_active = false;
}

bool TutorLesson::any_item_visible() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const auto& item) { return item && item->is_visible(); });
}

void TutorLesson::hide_items()
{
    // A close callback may show or hide again: work on the list as it was.
    const TutorItems items = std::move(m_items);
    // Leaves the member list empty before any callback runs, so tooltips added by one are kept.
    m_items.clear();
    for (const auto& item : items)
        if (item)
            item->close();
}

void TutorLesson::hide_items_and_mark_learned()
{
    hide_items();
    mark_learned();
}

// The sender is looked up on each call until a session exists, then kept.
logic::GamePacketClient& TutorLesson::client()
{
    if (!m_client.sender() && m_tutor)
        if (core::Session* session = m_tutor->session())
            m_client.set_sender(logic::game_packet_sender(session->game_actions()));
    return m_client;
}

float TutorLesson::time() const
{
    return m_tutor ? m_tutor->time() : 0.0f;
}

}  // namespace kovra::game
