#pragma once
// The mini-game "board_recovery": the player restores each hidden line of a board by pressing
// on one of its ends and tracing its shape to the other end; a round brush uncovers the line
// along the way, leaving the shape cancels the trace. The game is complete a little over one
// second after the last line was completed.

#include "minigames/board_recovery/board_recovery_settings.h"
#include "minigames/board_recovery/line_brush_effect.h"
#include "minigames/common/image_cache.h"
#include "minigames/common/mini_game_base.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::board_recovery {

class BoardRecovery;

class BoardRecoveryLine {
public:
    enum State : int { state_idle = 0, state_process = 1, state_complete = 2 };

    class End {
    public:
        End(BoardRecoveryLine& line, int index) : m_line(line), m_index(index) {}
        void draw(Tulo::Graphics* g);
        [[nodiscard]] math::Point2<int> position() const;
        [[nodiscard]] std::shared_ptr<Tulo::Image> image(const char* suffix) const;
        // The size of the "-normal" picture; (0, 0) without it, so the end is never hovered.
        [[nodiscard]] math::Point2<int> size() const;
        [[nodiscard]] bool is_hovered() const;

    private:
        BoardRecoveryLine& m_line;
        int m_index;
    };

    BoardRecoveryLine(BoardRecovery& owner, int index);

    void update(float dt);
    void draw(Tulo::Graphics* g);
    void on_lbutton_press();
    void on_lbutton_release();
    void reset();
    void complete();

    [[nodiscard]] BoardRecovery& owner() const { return m_owner; }
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] int state() const { return m_state; }
    [[nodiscard]] int active_end() const { return m_active_end; }
    [[nodiscard]] const LineBrushEffect& brush_effect() const { return m_brush_effect; }

private:
    BoardRecovery& m_owner;
    int m_index;
    int m_state = state_idle;
    std::unique_ptr<End> m_ends[2];
    int m_active_end = 0;
    LineBrushEffect m_brush_effect;
    BrushParams m_brush;
};

class BoardRecovery final : public corvel::MiniGameBase {
public:
    BoardRecovery();
    ~BoardRecovery() override;

    // Settings of another type are reported and leave the game without lines (never complete).
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    void clear() override;
    void draw(Tulo::Graphics* g) override;
    [[nodiscard]] bool is_complete() override;

    // Services of the lines.
    [[nodiscard]] math::Point2<int> mouse_position() const;
    [[nodiscard]] const BoardRecoverySettings& settings() const { return *m_settings; }
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path);
    [[nodiscard]] const std::vector<std::unique_ptr<BoardRecoveryLine>>& lines() const { return m_lines; }
    // Reports each distinct failed expectation once per game (missing pictures, looked up
    // every frame).
    void report_once(bool condition, const char* text) { m_reports.expect(condition, text); }
    // Puts a picture in the game's cache before `create`, for tests that run without skins.
    void preload_image(const std::string& path, std::shared_ptr<Tulo::Image> image);

protected:
    void on_update(float dt) override;
    void on_lbutton_down() override;
    void on_lbutton_up() override;

private:
    [[nodiscard]] bool all_lines_complete() const;

    std::shared_ptr<BoardRecoverySettings> m_settings;
    minigames::ImageCache m_images;
    minigames::ImageCache m_preloaded;
    std::vector<std::unique_ptr<BoardRecoveryLine>> m_lines;
    float m_complete_time = 0.0f;
    minigames::ReportOnce m_reports;
};

}  // namespace kovra::board_recovery
