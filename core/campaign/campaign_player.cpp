/*
 * Holds one player's lasting state and moves it to and from the profiles stream. A new campaign
 * replaces the progress and clears what belongs to the old run, while check_campaign keeps a
 * progress that fits the campaign and restarts one that does not. The campaign and the game-action
 * registry are pointers that are not stored, so a loaded progress is bound either at the end of
 * load, when both are already set, or later by check_campaign. save and load have to name the
 * fields in the same order, since the stream carries no field names.
 */
#include "core/campaign/campaign_player.h"

#include "base/config/config_value.h"
#include "base/objects/factory.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "base/log/report.h"
#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/player_file.h"
#include "core/player/player_id.h"
#include "core/skin/skin_attributes.h"

namespace kovra::game::core {
namespace {

const Factory<CampaignPlayer, 3> g_factory("class kovra::game::core::CampaignPlayer");

// Empties the tutor lessons at every new campaign (for testing the tutorial).
corvel::ConfigValueReadOnly<bool> g_tutor_lessons_info_clear("debug/@tutor_lessons_info_clear", false);

// Smallest stored sizes, which bound the counts a file may claim.
constexpr std::size_t kLessonSize = 1 + 4;
constexpr std::size_t kStringSize = 4;
// Three 32-bit numbers: chapter, slot and index.
constexpr std::size_t kTrophySize = 12;
// The version 0 trophy, which has a slot and an index but no chapter.
constexpr std::size_t kPairSize = 8;

// The common skin decides whether a new campaign forgets the level actions already done.
bool clear_completed_actions()
{
    static const std::string path = "menu/CampaignProgress";
    static const std::string attribute = "clear_completed_levels_actions_when_new_campaign";
    const SkinAttributes* skin = common_skin_attributes();
    // Without a skin or without the attribute the actions are forgotten.
    if (!skin || !skin->attribute_exist(path, attribute))
        return true;
    return skin->bool_value(path, attribute);
}

// The type of the argument sets the number of bytes, so changing the type of a stored field
// changes the file format. Literals need the type spelled out: a bare 0 is an int and would take
// four bytes instead of one.
template <class T>
void write_value(io::OStream& out, T value)
{
    io::write_pod<sizeof(T)>(out, value);
}

template <class T>
void read_value(io::IStream& in, T& value)
{
    io::read_pod<sizeof(T)>(in, value);
}

// A count that is a plain u32 (no escape word), checked against the bytes left.
bool read_plain_count(io::IStream& in, std::uint32_t& count, std::size_t min_element_size)
{
    count = 0;
    io::read_u32(in, count);
    if (!in)
        return false;
    // The product is taken in 64 bits because a damaged count could wrap a 32-bit one: 4294967295
    // trophies of 12 bytes come to 51539607540. Checking before the loop stops a false count
    // before any element is read.
    if (!in.can_read(std::uint64_t{count} * min_element_size)) {
        in.set_state(io::Stream::end_of_data | io::Stream::failed);
        return false;
    }
    return true;
}

void write_mode_record(io::OStream& out, const CampaignPlayer::ModeRecord& record)
{
    write_value<std::uint8_t>(out, 0);
    write_value(out, record.second);  // the stored form has the second member first
    write_value(out, record.first);
    write_value(out, record.third);
    write_value(out, record.fourth);
    write_value(out, record.fifth);
    io::write_container(out, record.list, [](io::OStream& o, std::uint32_t value) { io::write_u32(o, value); });
}

// Mirrors write_mode_record field by field, second before first included. The closing 4 is the
// stored size of one list element.
void read_mode_record(io::IStream& in, CampaignPlayer::ModeRecord& record)
{
    std::uint8_t version = 0;
    read_value(in, version);
    read_value(in, record.second);
    read_value(in, record.first);
    read_value(in, record.third);
    read_value(in, record.fourth);
    read_value(in, record.fifth);
    io::read_container(
        in, record.list,
        [](io::IStream& i) {
            std::uint32_t value = 0;
            io::read_u32(i, value);
            return value;
        },
        4);
}

void write_trophy(io::OStream& out, const CampaignPlayer::TrophyKey& key)
{
    write_value(out, key.chapter);
    write_value(out, key.slot);
    write_value(out, key.index);
}

CampaignPlayer::TrophyKey read_trophy(io::IStream& in)
{
    CampaignPlayer::TrophyKey key;
    read_value(in, key.chapter);
    read_value(in, key.slot);
    read_value(in, key.index);
    return key;
}

}  // namespace

std::string CampaignPlayer::id()
{
    if (m_id.empty())
        m_id = new_player_id();
    // The suffix goes on the returned copy and m_id stays bare, so switching the mode back gives
    // the former id again.
    return m_mode != 0 ? m_id + "S" : m_id;
}

void CampaignPlayer::init_campaign(const CampaignBase* campaign)
{
    m_campaign = campaign;
    if (!m_game_actions)
        report_expectation("m_packets_sender");
    const bool clear = clear_completed_actions();
    // Taken before m_progress is replaced below, since the actions live in the old progress. After
    // check_campaign has dropped a misfit there is no old progress and the list stays empty.
    std::vector<CompletedAction> keep;
    if (m_progress && !clear)
        keep = m_progress->completed_actions();

    // With a null campaign this stays null, and the player ends up without a progress.
    std::shared_ptr<CampaignProgressBase> progress;
    if (campaign)
        progress = campaign->create_progress();
    m_progress = progress;
    if (m_progress) {
        // The new progress is bound first and initialised second; the kept actions go in last,
        // after init has set up its starting state.
        m_progress->bind_campaign(campaign, m_game_actions);
        m_progress->init(campaign);
        if (!clear)
            m_progress->set_completed_actions(std::move(keep));
    }
    m_remembered_texts.clear();
    if (m_progress)
        m_progress->add_item(0, logic::PooledName(std::string("torch")));
    m_trophies.clear();
    if (g_tutor_lessons_info_clear.value())
        m_tutor_lessons.clear();
}

bool CampaignPlayer::check_campaign(const CampaignBase* campaign)
{
    m_campaign = campaign;
    if (!m_game_actions)
        report_expectation("m_packets_sender");
    // With no progress there is nothing that could fail to fit, so the answer is true and no
    // progress is created.
    if (!m_progress)
        return true;
    if (m_progress->bind_campaign(campaign, m_game_actions))
        return true;
    // The completed actions of a progress that does not fit are never kept.
    m_progress.reset();
    init_campaign(campaign);
    return false;
}

// Outside mode 0 the call is ignored and marker_set() answers false, yet the stored value survives
// and shows again when the mode returns to 0.
void CampaignPlayer::set_marker_set(bool set)
{
    if (m_mode == 0)
        m_marker_set = set;
}

void CampaignPlayer::set_marker_point(math::Point2<int> point)
{
    if (m_mode == 0)
        m_marker_point = point;
}

// Asking about a lesson beyond the vector answers false and does not grow it.
bool CampaignPlayer::lesson_shown(std::uint32_t lesson) const
{
    return lesson < m_tutor_lessons.size() && m_tutor_lessons[lesson].shown;
}

std::int32_t CampaignPlayer::lesson_count(std::uint32_t lesson) const
{
    return lesson < m_tutor_lessons.size() ? m_tutor_lessons[lesson].count : 0;
}

void CampaignPlayer::set_lesson_shown(std::uint32_t lesson)
{
    // Grows just far enough: lesson 5 in a vector of two gives six entries, with 2 to 4 left at
    // their defaults. Where size_t has 64 bits, widening before the addition keeps the largest
    // lesson number from wrapping to 0.
    if (lesson >= m_tutor_lessons.size())
        m_tutor_lessons.resize(std::size_t{lesson} + 1);
    m_tutor_lessons[lesson].shown = true;
}

CampaignPlayer::LessonState& CampaignPlayer::count_lesson(std::uint32_t lesson)
{
    if (lesson >= m_tutor_lessons.size())
        m_tutor_lessons.resize(std::size_t{lesson} + 1);
    ++m_tutor_lessons[lesson].count;
    // The reference lasts until the vector is next resized or replaced.
    return m_tutor_lessons[lesson];
}

void CampaignPlayer::save(io::OStream& out) const
{
    // The current version is written whatever version was loaded, so an older player takes the new
    // form at its next save.
    write_value(out, kVersion);
    write_value(out, m_flag);
    io::write_string(out, m_id);
    for (const StatsRecord& record : m_mode_stats)
        record.write(out);
    write_value(out, m_marker_set);
    // A version byte of the point itself, which load reads and passes over.
    write_value<std::uint8_t>(out, 0);
    write_value(out, m_marker_point.x());
    write_value(out, m_marker_point.y());
    m_stats.write(out);
    write_stats_table(out, m_named_stats);
    write_value(out, m_mode);
    write_value(out, m_mode_choice);
    for (const auto& group : m_block_a)
        for (std::uint32_t value : group)
            io::write_u32(out, value);
    for (const ModeRecord& record : m_mode_records)
        write_mode_record(out, record);
    for (std::uint32_t value : m_block_b)
        io::write_u32(out, value);
    write_value(out, m_real_value);
    for (std::uint32_t value : m_triple)
        io::write_u32(out, value);
    io::write_container(out, m_tutor_lessons, [](io::OStream& o, const LessonState& lesson) {
        write_value(o, lesson.shown);
        write_value(o, lesson.count);
    });
    // The count is a plain u32 and not the form of write_container; load matches it with
    // read_plain_count.
    io::write_u32(out, static_cast<std::uint32_t>(m_remembered_texts.size()));
    for (const std::string& text : m_remembered_texts)
        io::write_string(out, text);
    io::write_shared(out, m_progress);
    io::write_container(out, m_trophies, write_trophy);
}

void CampaignPlayer::load(io::IStream& in)
{
    std::uint8_t version = 0;
    read_value(in, version);
    read_value(in, m_flag);
    io::read_string(in, m_id);
    // An empty id is let through because id() makes one on first request. The stream is tested
    // first so that a failed read is not taken for a bad id.
    if (in && !m_id.empty() && !is_stored_player_id(m_id)) {
        const std::string refused = m_id;
        m_id = new_player_id();
        error_log << "Refused the stored player id \"" << refused << "\"; the player's saves now go under \""
                  << m_id << "\"" << std::endl;
    }
    for (StatsRecord& record : m_mode_stats)
        record.read(in);
    read_value(in, m_marker_set);
    std::uint8_t point_version = 0;
    read_value(in, point_version);
    // Read into locals so that the marker keeps its old point unless both coordinates arrive.
    int x = 0, y = 0;
    read_value(in, x);
    read_value(in, y);
    if (in)
        m_marker_point = math::Point2<int>(x, y);
    m_stats.read(in);
    read_stats_table(in, m_named_stats);
    read_value(in, m_mode);
    if (in && m_mode >= m_mode_stats.size()) {
        // The mode picks one of the two per-mode records: any other value is damage.
        const std::uint32_t mode = m_mode;
        // Reset before the throw, so a caller that catches it does not hold a player whose mode
        // has no record. A stored mode of 2 is the first value refused.
        m_mode = 0;
        throw_damaged("campaign player of game mode " + std::to_string(mode));
    }
    read_value(in, m_mode_choice);
    for (auto& group : m_block_a)
        for (std::uint32_t& value : group)
            io::read_u32(in, value);
    for (ModeRecord& record : m_mode_records)
        read_mode_record(in, record);
    for (std::uint32_t& value : m_block_b)
        io::read_u32(in, value);
    read_value(in, m_real_value);
    for (std::uint32_t& value : m_triple)
        io::read_u32(in, value);
    io::read_container(
        in, m_tutor_lessons,
        [](io::IStream& i) {
            LessonState lesson;
            read_value(i, lesson.shown);
            read_value(i, lesson.count);
            return lesson;
        },
        kLessonSize);

    m_remembered_texts.clear();
    std::uint32_t count = 0;
    if (read_plain_count(in, count, kStringSize)) {
        for (std::uint32_t i = 0; i < count && in; ++i) {
            std::string text;
            io::read_string(in, text);
            // A text cut short by the end of the data fails the stream and is not inserted.
            if (in)
                m_remembered_texts.insert(std::move(text));
        }
    }
    if (in)
        io::read_shared(in, m_progress);
    read_trophies(in, version);

    // The result is not used here; check_campaign is where a progress of the wrong kind is
    // replaced.
    if (m_campaign && m_game_actions && m_progress)
        m_progress->bind_campaign(m_campaign, m_game_actions);
}

void CampaignPlayer::read_trophies(io::IStream& in, std::uint8_t version)
{
    // Cleared before the stream is tested, so a failed load leaves no trophies of the former
    // state.
    m_trophies.clear();
    if (!in)
        return;
    if (version >= 2) {
        io::read_container(in, m_trophies, read_trophy, kTrophySize);
        return;
    }
    // The older forms kept a set; it is read in its stored order, which is the set's order.
    std::set<TrophyKey> keys;
    std::uint32_t count = 0;
    // The element size follows the version: three trophies need 24 bytes left in version 0 and 36
    // in version 1.
    if (!read_plain_count(in, count, version == 0 ? kPairSize : kTrophySize))
        return;
    for (std::uint32_t i = 0; i < count && in; ++i) {
        TrophyKey key;
        if (version == 0) {
            // Version 0 stored no chapter, so -1 marks it as absent and sorts these keys ahead of
            // any with chapter 0 or above.
            key.chapter = -1;
            read_value(in, key.slot);
            read_value(in, key.index);
        } else {
            key = read_trophy(in);
        }
        if (in)
            keys.insert(key);
    }
    // Keys come out ordered by chapter, slot and index, with duplicates merged: the pairs (0, 3)
    // and (2, 1) become {-1, 0, 3} and {-1, 2, 1}. Trophies added later go to the end, in order of
    // purchase.
    m_trophies.assign(keys.begin(), keys.end());
}

}  // namespace kovra::game::core
