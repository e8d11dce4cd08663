/*
 * Holds the progress state that campaign kinds have in common and stores it as one untagged byte
 * stream. The level records themselves live in the derived class: score, time and action code
 * reaches them through the virtual level_info, and asks current_chapter whether play is over.
 * start_level sets the current level id on which add_time and the level score depend, and
 * end_level posts its action and then clears that id. A broken expectation goes to
 * report_expectation, and the code after the call is written to carry on with a fallback or with
 * the change itself.
 */
#include "core/campaign/campaign_progress_base.h"

#include "base/error_info.h"
#include "base/io/stream_values.h"
#include "base/math/wrapping.h"
#include "base/log/report.h"
#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_config.h"
#include "core/actions/game_action_poster.h"
#include "core/skin/skin_values.h"

#include <algorithm>
#include <limits>

namespace kovra::game::core {
namespace {

// The stored form's format flag: 1 with the completed actions, 0 without (older saves).
constexpr std::uint8_t format_with_completed_actions = 1;
// Smallest stored sizes, to check counts against the bytes left.
constexpr std::size_t stored_item_min_size = 1 + 4 + 4;
// Must not exceed what the shortest entry really takes, or the count check would refuse a valid
// list. With 16 bytes left, 2 entries are possible and 3 are not.
constexpr std::size_t stored_completed_action_min_size = 4 + 4;

std::uint32_t saturating_add(std::uint32_t a, std::uint32_t n)
{
    // Compares n with the room left, because a + n itself could wrap. With a = 4294967290 and n =
    // 10 the room is 5, so the result is the maximum, 4294967295.
    return n > std::numeric_limits<std::uint32_t>::max() - a ? std::numeric_limits<std::uint32_t>::max() : a + n;
}

std::uint32_t saturating_sub(std::uint32_t a, std::uint32_t n)
{
    // 3 less 5 gives 0, where plain unsigned subtraction would give 4294967294.
    return n > a ? 0 : a - n;
}

}  // namespace

void read_level_id(io::IStream& in, LevelId& id)
{
    std::string text;
    in.read_string(text);
    // Tested before the text is judged, so a short read keeps its own failure instead of being
    // renamed an invalid id.
    if (!in)
        return;
    // The empty text must pass: it is what a save made between levels holds as its current level.
    if (!text.empty() && !is_valid_level_id(text)) {
        static const TextualErrorInfo invalid("invalid level id in the campaign progress");
        in.fail_with(invalid);
        return;
    }
    id = LevelId(text);
}

void write_level_id(io::OStream& out, LevelId id)
{
    const std::string text = id.str();
    out.write_string(text.data(), text.size());
}

CampaignProgressBase::~CampaignProgressBase() = default;

// Fields carry no tags, so their order and widths must match load exactly. The campaign, the
// poster and the scratch record are not written; after a load, bind_campaign supplies the two
// pointers.
void CampaignProgressBase::save(io::OStream& out) const
{
    io::write_pod<1>(out, format_with_completed_actions);
    write_level_id(out, m_level_id_curr);
    io::write_pod<4>(out, m_total_time);
    io::write_container(out, m_items, [](io::OStream& o, const logic::ProgressItem& item) {
        io::write_progress_item(o, item.name.c_str(), item.count);
    });
    io::write_u32(out, m_counter);
    io::write_u32(out, m_fouls_left);
    io::write_pod<4>(out, m_score);
    io::write_pod<4>(out, m_total_score);
    io::write_container(out, m_completed_actions, [](io::OStream& o, const CompletedAction& action) {
        write_level_id(o, action.level_id);
        io::write_u32(o, action.action_index);
    });
}

void CampaignProgressBase::load(io::IStream& in)
{
    // Starts at 0 so that the value is defined even if the read gives nothing.
    std::uint8_t format = 0;
    io::read_pod<1>(in, format);
    read_level_id(in, m_level_id_curr);
    io::read_pod<4>(in, m_total_time);
    io::read_container(
        in, m_items,
        [](io::IStream& i) {
            std::string name;
            std::uint32_t count = 0;
            io::read_progress_item(i, name, count);
            return logic::ProgressItem{logic::PooledName(name), count};
        },
        stored_item_min_size);
    io::read_u32(in, m_counter);
    io::read_u32(in, m_fouls_left);
    io::read_pod<4>(in, m_score);
    io::read_pod<4>(in, m_total_score);
    // The list is emptied in both cases, so actions held before the load cannot mix with the
    // loaded state. In the older form nothing of this part follows the total score.
    if (format == 0 || !in) {
        m_completed_actions.clear();
        return;
    }
    io::read_container(
        in, m_completed_actions,
        [](io::IStream& i) {
            CompletedAction action;
            read_level_id(i, action.level_id);
            io::read_u32(i, action.action_index);
            return action;
        },
        stored_completed_action_min_size);
}

void CampaignProgressBase::init(const CampaignBase* campaign)
{
    m_campaign = campaign;
    m_level_id_curr = LevelId();
    m_total_time = 0.0f;
    m_items.clear();
    m_counter = 0;
    // A null campaign is accepted here and gives no fouls. The argument is tested directly,
    // because campaign() would report the null.
    m_fouls_left = campaign ? campaign->num_fouls_for_level() : 0;
    const SkinValues* skin = common_skin_values();
    m_score = skin ? skin->int_value("menu/game", "score_initial") : 0;
    m_total_score = 0;
    m_completed_actions.clear();
    // Comes after the skin's value so that it overrides it. Only the spendable score changes; the
    // total still starts at 0.
    if (score_initial_infinity.value())
        m_score = infinite_initial_score;
}

void CampaignProgressBase::start_level(LevelId level_id)
{
    m_level_id_curr = level_id;
}

void CampaignProgressBase::end_level(LevelId level_id)
{
    // Posted while the level is still current, so a receiver that reacts at once can still read
    // the level's score. After clear_level, score(0) reports and gives 0.
    post(GameActionId::score_changed);
    clear_level(level_id);
}

void CampaignProgressBase::clear_level(LevelId level_id)
{
    // A mismatch is reported, but the current id is cleared all the same: after this call no level
    // is being played.
    if (m_level_id_curr != level_id)
        report_expectation("level_id_curr() == level_id");
    m_level_id_curr = LevelId();
}

void CampaignProgressBase::begin_level_action(LevelId, std::uint32_t) {}

// The three checks report and do not return, so the action is recorded even when one fails. They
// come before info.advance because they judge the record as it was before this action.
void CampaignProgressBase::finish_level_action(LevelId level_id_base, std::uint32_t action_index)
{
    if (m_level_id_curr != level_id_base)
        report_expectation("level_id_curr() == level_id_base");
    if (level_action_curr_index(level_id_base) != action_index)
        report_expectation("level_action_curr_index(level_id_base) == action_index");
    // Refers into the derived kind's table. It is last used before current_chapter below, which
    // may create records and so move the existing ones.
    LevelInfo& info = level_info(level_id_base);
    if (info.complete)
        report_expectation("!level_info_.complete");
    const CompletedAction done{level_id_base, action_index};
    // An action finished again is not stored twice.
    if (std::find(m_completed_actions.begin(), m_completed_actions.end(), done) == m_completed_actions.end())
        m_completed_actions.push_back(done);
    const CampaignBase* bound = campaign();
    const auto action_count = static_cast<std::uint32_t>(bound ? bound->level_actions(level_id_base).size() : 0);
    info.advance(action_index, action_count);
    // Asked after the record has advanced, so a level completed by this very action no longer
    // counts as one left to play.
    if (current_chapter() == nullptr)
        post(GameActionId::campaign_progress_moved);
}

void CampaignProgressBase::keep_played_actions(LevelId level_id, CampaignProgressBase& later)
{
    if (level_id.empty())
        return;
    const LevelInfo& played = later.level_info(level_id);
    LevelInfo& info = level_info(level_id);
    // Stops when the later state adds nothing. With next action 2 here and 3 there the merge goes
    // on; with 2 in both it goes on only if the level is complete there and not here.
    if (played.action_index_ <= info.action_index_ && (info.complete || !played.complete))
        return;
    // The merge never goes backwards: 3 here and 1 there stays 3, and a level complete on either
    // side is complete afterwards. The record's time and score are left alone.
    info.action_index_ = std::max(info.action_index_, played.action_index_);
    info.complete = info.complete || played.complete;
    // Appending while looping is sound because later is another object here: merged with itself,
    // the function has already returned at the test above.
    for (const CompletedAction& done : later.m_completed_actions)
        if (done.level_id == level_id &&
            std::find(m_completed_actions.begin(), m_completed_actions.end(), done) == m_completed_actions.end())
            m_completed_actions.push_back(done);
}

bool CampaignProgressBase::bind_campaign(const CampaignBase* campaign, GameActionPoster* packets_sender)
{
    // Stored before the type is asked, since the answer depends on the bound campaign. A false
    // answer leaves both pointers in place.
    m_campaign = campaign;
    m_packets_sender = packets_sender;
    return campaign_type_matches();
}

const CampaignBase* CampaignProgressBase::campaign() const
{
    if (!m_campaign)
        report_expectation("m_campaign");
    return m_campaign;
}

void CampaignProgressBase::add_time(float seconds)
{
    m_total_time += seconds;
    // Between levels only the campaign's total grows, as the empty id has no record of its own to
    // add to.
    if (!m_level_id_curr.empty())
        level_info(m_level_id_curr).time += seconds;
}

void CampaignProgressBase::add_item(std::uint32_t, logic::PooledName name)
{
    // One entry per name: a repeated item raises the count, which stays at the maximum once there.
    for (auto& item : m_items) {
        if (item.name == name) {
            item.count = saturating_add(item.count, 1);
            return;
        }
    }
    m_items.push_back({name, 1});
}

bool CampaignProgressBase::remove_item(std::uint32_t, logic::PooledName name)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const auto& item) { return item.name == name; });
    if (found == m_items.end())
        return false;
    // A stored count of 0 is taken as 1: the entry goes.
    if (found->count <= 1)
        m_items.erase(found);
    else
        --found->count;
    return true;
}

std::uint32_t CampaignProgressBase::add_counter(std::uint32_t, std::uint32_t n)
{
    m_counter = saturating_add(m_counter, n);
    return n;
}

std::uint32_t CampaignProgressBase::reduce_counter(std::uint32_t, std::uint32_t n)
{
    m_counter = saturating_sub(m_counter, n);
    // The answer is the amount asked for, not the amount taken: reducing a counter of 3 by 5
    // leaves 0 and returns 5.
    return n;
}

std::uint32_t CampaignProgressBase::add_fouls_left(std::uint32_t, std::uint32_t n)
{
    m_fouls_left = saturating_add(m_fouls_left, n);
    return n;
}

std::uint32_t CampaignProgressBase::reduce_fouls_left(std::uint32_t, std::uint32_t n)
{
    m_fouls_left = saturating_sub(m_fouls_left, n);
    // Returns the request, as reduce_counter does; fouls_left tells what remains.
    return n;
}

std::int32_t CampaignProgressBase::score(std::uint32_t kind) const
{
    // This kind picks which score to read and is unrelated to the event kinds that inc_score and
    // dec_score take.
    switch (kind) {
    case 0:
        if (m_level_id_curr.empty()) {
            report_expectation("!m_level_id_curr.empty()");
            return 0;
        }
        // The record may be created here, as any first look at a level does.
        return const_cast<CampaignProgressBase*>(this)->level_info(m_level_id_curr).score;
    case 1:
        return m_score;
    case 2:
        return m_total_score;
    default:
        return 0;
    }
}

void CampaignProgressBase::inc_score(std::int32_t amount, std::uint32_t kind)
{
    if (kind <= 4) {
        m_score = math::wrapping_add(m_score, amount);
        m_total_score = math::wrapping_add(m_total_score, amount);
        // Last, because it needs a current level: without one it reports, while both campaign
        // scores have already grown.
        add_level_score(amount);
    } else if (kind <= 7) {
        // Kinds 5 to 7 belong to dec_score and change nothing here; kinds above 7 are ignored
        // without a report.
        report_expectation("inc_score for dec_score event");
    }
}

void CampaignProgressBase::dec_score(std::int32_t amount, std::uint32_t kind)
{
    if (kind <= 4) {
        report_expectation("dec_score for inc_score event");
    } else if (kind <= 6) {
        // The level score has only an adding function, so a loss of 30 is passed as -30. The
        // wrapping form keeps the negation defined for the lowest 32-bit value too.
        add_level_score(math::wrapping_sub(0, amount));
        m_total_score = math::wrapping_sub(m_total_score, amount);
        m_score = math::wrapping_sub(m_score, amount);
    } else if (kind == 7) {
        // With 250 to spend and a total of 900, spending 100 leaves 150 and 900. No level has to
        // be current.
        m_score = math::wrapping_sub(m_score, amount);
    }
}

LevelInfo& CampaignProgressBase::scratch_level_info()
{
    // Reset so that values written for one bad id do not show up for the next. There is one such
    // object, so a reference from an earlier call sees the reset as well.
    m_scratch = LevelInfo();
    return m_scratch;
}

void CampaignProgressBase::add_level_score(std::int32_t amount)
{
    if (m_level_id_curr.empty()) {
        report_expectation("!m_level_id_curr.empty()");
        return;
    }
    LevelInfo& info = level_info(m_level_id_curr);
    info.score = math::wrapping_add(info.score, amount);
}

void CampaignProgressBase::post(GameActionId action_id)
{
    if (!m_packets_sender) {
        report_expectation("m_packets_sender");
        return;
    }
    m_packets_sender->post_action(action_id);
}

}  // namespace kovra::game::core
