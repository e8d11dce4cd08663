#pragma once
// Background music as a list of tracks read from a text file (one path a line), played one
// after another in file order or at random, each new track fading in while the one it replaces
// fades out. The owner calls update once per main-loop pass. The tracks go through the
// application's music interface by number (the music_* functions below).

#include <cstdint>
#include <memory>
#include <string>

namespace kovra::corvel {

class AppHost;

// The application's music interface by track number. Numbers come from one counter of the
// whole program and are never reused. music_load answers -1 (and uses no number) when there
// is no application (null) or music interface.
[[nodiscard]] std::uint32_t music_load(const AppHost* app, const std::string& path);
void music_unload(const AppHost* app, std::uint32_t number);
[[nodiscard]] bool music_is_playing(const AppHost* app, std::uint32_t number);
void music_fade_in(const AppHost* app, std::uint32_t number, int start_offset, double speed, bool loop);
void music_fade_out(const AppHost* app, std::uint32_t number, bool stop_when_silent, double speed);

class MusicPlaylist {
public:
    static constexpr std::uint32_t in_file_order = 0;
    static constexpr std::uint32_t random_order = 1;

    // Plays through the application's music (null: no application, nothing is heard).
    explicit MusicPlaylist(const AppHost* app);
    ~MusicPlaylist();
    MusicPlaylist(const MusicPlaylist&) = delete;
    MusicPlaylist& operator=(const MusicPlaylist&) = delete;

    // Reads the playlist file (pack files first); false, with nothing changed, when it cannot
    // be opened. The track that plays is not touched: stop the old list first.
    bool load(const std::string& path);
    void play();
    // The current track fades out; the list starts from its first track at the next play.
    void stop();
    // Unloads faded tracks that fell silent and starts the next track when the current one ended.
    void update();

    void set_order(std::uint32_t order);
    [[nodiscard]] std::uint32_t order() const;
    void set_fade_in_speed(double speed);
    void set_fade_out_speed(double speed);
    [[nodiscard]] const std::string& file_name() const;
    [[nodiscard]] bool is_playing() const;
    [[nodiscard]] std::size_t track_count() const;
    [[nodiscard]] const std::string& track(std::size_t index) const;
    // The music number of the track that plays (-1 as unsigned: none), and the faded ones still loaded.
    [[nodiscard]] std::uint32_t current_id() const;
    [[nodiscard]] std::size_t fading_count() const;

private:
    void next_track();
    void fade_out_current();

    struct State;
    std::unique_ptr<State> m;
};

}  // namespace kovra::corvel
