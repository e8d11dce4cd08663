/*
 * Keeps the list of profiles and moves it to and from one file through PlayerFile. A read fills a
 * local list that replaces m_list only when the file was read whole. m_unreadable records that a
 * read found the file damaged or refused, m_changed that a profile was added or removed since; the
 * destructor weighs both before its last save.
 */
#include "core/player/profiles.h"

#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "base/log/report.h"
#include "core/player/player_file.h"

#include <exception>

namespace kovra::game::core {

namespace {
constexpr std::size_t kMinProfileSize = 8;  // two reference words
}  // namespace

Profiles::~Profiles()
{
    // An unreadable file with nothing added since has left the list empty, and saving that would
    // be pointless. Otherwise the list is saved even without m_changed, because a change made
    // inside a shared profile does not set it.
    if (path().empty() || (m_unreadable && !m_changed))
        return;
    // An exception leaving a destructor would end the program.
    try {
        static_cast<void>(save());
    } catch (const std::exception& failure) {
        error_log << "Cannot save \"" << path() << "\": " << failure.what() << std::endl;
    }
}

void Profiles::load(const std::string& path)
{
    m_file.set_path(path);
    read();
}

bool Profiles::read()
{
    std::vector<std::shared_ptr<Profile>> list;
    const PlayerFileLoad outcome = m_file.read([&](io::IStream& in) {
        std::uint32_t version = 0;
        io::read_u32(in, version);
        if (version != 0)
            throw_damaged("profiles file of version " + std::to_string(version));
        std::uint32_t n = 0;
        in.read_count(n, kMinProfileSize);
        for (std::uint32_t i = 0; i < n; ++i) {
            std::shared_ptr<Profile> profile;
            io::read_shared(in, profile);
            // One unreadable profile gives up the whole list, since saving the rest would lose it.
            if (!profile)
                throw_damaged("profile " + std::to_string(i) + " cannot be read");
            list.push_back(std::move(profile));
        }
    });
    switch (outcome) {
    case PlayerFileLoad::missing:
        // A missing file changes neither the list nor the flags.
        return false;
    case PlayerFileLoad::damaged:
    case PlayerFileLoad::refused:
        m_list.clear();
        m_unreadable = true;
        m_changed = false;
        return false;
    case PlayerFileLoad::loaded:
        break;
    }
    m_list = std::move(list);
    m_unreadable = false;
    m_changed = false;
    return true;
}

bool Profiles::save()
{
    if (path().empty()) {
        error_log << "Cannot save the profiles: no file was given" << std::endl;
        return false;
    }
    const bool saved = m_file.write([this](io::OStream& out) {
        io::write_u32(out, 0);
        out.write_count(m_list.size());
        for (const auto& profile : m_list) {
            if (!out)
                break;
            io::write_shared(out, profile);
        }
    });
    // After a failed save m_changed stays set, so the destructor tries again.
    if (saved) {
        m_unreadable = false;
        m_changed = false;
    }
    return saved;
}

std::shared_ptr<Profile> Profiles::at(std::uint32_t index) const
{
    return index < m_list.size() ? m_list[index] : nullptr;
}

std::uint32_t Profiles::index_of(const std::string& name) const
{
    for (std::size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i]->name() == name)
            return static_cast<std::uint32_t>(i);
    return count();
}

void Profiles::add(const std::shared_ptr<Profile>& profile)
{
    // The null test must come first, as contains needs the name. A name already in the list is
    // ignored without a report.
    if (!KOVRA_EXPECT(profile) || contains(profile->name()))
        return;
    m_list.push_back(profile);
    m_changed = true;
}

void Profiles::remove(std::uint32_t index)
{
    if (!KOVRA_EXPECT(index < m_list.size()))
        return;
    // The last profile takes the freed place, so the order changes: removing index 0 from a, b, c
    // leaves c, b. An index kept for the last profile is no longer valid.
    m_list[index] = m_list.back();
    m_list.pop_back();
    m_changed = true;
}

}  // namespace kovra::game::core
