#pragma once
// The gears mini-game: a start gear turns on its axis, a finish gear waits on another, and the
// player drops loose gears onto free axes between them. Gears on neighbouring axes mesh when
// their centres stand within the band their teeth allow; complete as soon as a chain of meshing
// gears joins the start axis to the finish axis. The gear itself is in gear.h.

#include "minigames/gears/gear.h"
#include "minigames/gears/gears_settings.h"

#include "minigames/common/game_media.h"
#include "minigames/common/mini_game_base.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::gears {

struct Axis {
    math::Point2<float> position;
    std::weak_ptr<Gear> gear;  // empty when the axis is free
};

class Gears : public corvel::MiniGameBase {
public:
    explicit Gears(minigames::GameMedia media = minigames::GameMedia::skin(nullptr));
    ~Gears() override;

    // Takes GearsSettings, puts the start and finish gears on their axes and lays the loose
    // gears out in a column. Other settings, ends that name no point or gear type, or missing
    // axis pictures are reported; the game then is not ready and does nothing.
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    void clear() override;
    void draw(Tulo::Graphics* graphics) override;
    // A chain of meshing gears, in any state, joins the start and the finish axis.
    [[nodiscard]] bool is_complete() override;
    [[nodiscard]] bool ready() const;

    // Developer switches: 0 play, 1 edit (axes follow the dropped gears); tooth outlines; the
    // axis points and ends written as the settings' XML (through a temporary file). False when
    // the file cannot be written.
    void set_mode(int mode);
    [[nodiscard]] int mode() const;
    void toggle_outlines();
    [[nodiscard]] bool outlines() const;
    bool dump_points(const std::string& path) const;

    // What the gears use.
    [[nodiscard]] const GearsSettings& settings() const;
    [[nodiscard]] math::Point2<float> mouse() const;
    [[nodiscard]] std::shared_ptr<Gear> gear_under_mouse() const;
    [[nodiscard]] int axis_of(const Gear& gear) const;
    [[nodiscard]] int find_attach_axis(const Gear& gear) const;
    [[nodiscard]] int nearest_free_axis(const Gear& gear) const;
    [[nodiscard]] bool axes_mesh(int i, int j, bool attached_only) const;
    [[nodiscard]] std::vector<int> meshing_axes(int i, bool attached_only) const;
    [[nodiscard]] bool reachable(int from, int to, bool attached_only) const;
    [[nodiscard]] std::vector<std::shared_ptr<Gear>> neighbours(const Gear& gear, bool attached_only) const;
    [[nodiscard]] bool is_driven(const Gear& gear) const;
    [[nodiscard]] bool is_end_axis(int axis) const;
    void attach(Gear& gear);
    void detach(Gear& gear);
    [[nodiscard]] const std::vector<Axis>& axes() const;
    [[nodiscard]] const std::vector<std::shared_ptr<Gear>>& gears() const;
    [[nodiscard]] const GearShape& shape_of(unsigned type) const;
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path, bool no_cache) const;
    void sound(const std::string& path) const;
    // How many gears may be driven in a row; bounds the spreading of a rotation.
    [[nodiscard]] unsigned gear_count() const;

protected:
    void on_update(float dt) override;
    void on_lbutton_down() override;
    void on_lbutton_up() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace kovra::gears
