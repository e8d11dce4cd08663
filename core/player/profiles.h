#pragma once
// The store of every player's profile, read from and written to the profiles file. The
// application creates it, loads it at start-up and lends it to the session; it writes the
// file when asked and once more when it is destroyed, unless its file could not be read and
// nothing changed since (a damaged file is kept aside as "<file>.bad"; one that could be
// neither read nor kept aside is never written over).

#include "core/player/player_file.h"
#include "core/player/profile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::core {

// The profiles file below the user's data folder.
inline constexpr char kProfilesFileName[] = "saves/profiles.dat";

class Profiles {
public:
    Profiles() = default;
    // Saves as said above; a failure is logged, never thrown.
    ~Profiles();
    Profiles(const Profiles&) = delete;
    Profiles& operator=(const Profiles&) = delete;

    // Keeps the path and reads the file.
    void load(const std::string& path);
    // Replaces the profiles by the file's when the file exists; a file that cannot be read
    // leaves the store empty. False when the file is missing or could not be read.
    bool read();
    // Writes every profile to the path given to load; false, logged, when that failed (the
    // old file is then unchanged) or was refused (see player_file.h).
    [[nodiscard]] bool save();
    // What the last read found wrong with the file, naming it; empty when it was fine.
    [[nodiscard]] const std::string& load_problem() const { return m_file.problem(); }

    [[nodiscard]] std::uint32_t count() const { return static_cast<std::uint32_t>(m_list.size()); }
    // The profile at the index; null when the index is not below the count.
    [[nodiscard]] std::shared_ptr<Profile> at(std::uint32_t index) const;
    // Index of the first profile of exactly that name (case matters); the count when none.
    [[nodiscard]] std::uint32_t index_of(const std::string& name) const;
    [[nodiscard]] bool contains(const std::string& name) const { return index_of(name) < count(); }
    [[nodiscard]] std::shared_ptr<Profile> find(const std::string& name) const { return at(index_of(name)); }
    // Appends the profile unless one of the same name is there.
    void add(const std::shared_ptr<Profile>& profile);
    // Moves the last profile into the index and drops the last place.
    void remove(std::uint32_t index);

    [[nodiscard]] const std::string& path() const { return m_file.path(); }

private:
    std::vector<std::shared_ptr<Profile>> m_list;
    PlayerFile m_file;
    bool m_unreadable = false;  // the file could not be read and nothing was saved since
    bool m_changed = false;     // a profile was added or removed since
};

}  // namespace kovra::game::core
