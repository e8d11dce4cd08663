#pragma once
// The task list panel of a hidden-object level: the tasks of the game's current task list shown
// as a grid of elements (a title, a pair's name, a group with its count, a count of pairs or
// differences left, or an object's picture), with an optional title above. A done task's element
// plays its disappearance and leaves, the elements below it in its column slide up, and new tasks
// fill the free cells: columns fill top to bottom, the leftmost first. When the list is replaced
// every element fades and the grid refills from the new list; once every task is done and the
// list names a necessary action, one heading element shows it.
//
// The object pictures of the images mode and of the hint, the brush replays and the interface's
// "shown" question come from the owner through TaskListHooks.

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "base/text/str_dup.h"
#include "core/skin/contour.h"
#include "gui/interface/disappearance_by_brush.h"
#include "gui/interface/interface_element_renderers.h"
#include "gui/interface/task_element_hint_image.h"
#include "gui/lib/element_size_type.h"
#include "gui/lib/text_images.h"
#include "logic/actions/game_packet_client.h"
#include "logic/level/play_params.h"
#include "logic/tasks/tasks_list_images.h"
#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game::gui {

class TaskElementInterface;

// What an element shows: its picture, the picture's lines of text (for the cross), and a second
// image (the object's own image in the images mode, or a caption) with its offset.
struct ElementImages {
    std::shared_ptr<Tulo::Image> image;
    std::vector<std::shared_ptr<Tulo::Image>> lines;
    std::shared_ptr<Tulo::Image> second_image;
    math::Point2<int> second_offset;
};

struct TaskListHooks {
    // The in-game interface is shown; empty: always.
    std::function<bool()> is_shown;
    // The task-list picture of a presentation (image type contour, icon or part) fitted into the
    // box and outlined; its image is what the list shows, its second image the object's own.
    std::function<ElementImages(const logic::TasksListImages::ImageItem& presentation, logic::ImageType type,
                                math::Dimensions2i box, const core::ContourParams& contour)>
        build_object_picture;
    // The hint's picture of a presentation fitted to a size with an outline.
    std::function<std::shared_ptr<Tulo::Image>(BasicStrDup<char> presentation, math::Dimensions2i size,
                                               const core::ContourParams& contour)>
        make_obj_picture;
    // A replay of the play screen's brush effect for the brush disappearance.
    BrushReplayMaker make_brush_replay;
    // Lays texts out; empty: the framework's text spot.
    lib::TextLayouter layout_text;
};

class TaskListInterface final : public InterfaceElementBasicRenderer {
public:
    static constexpr std::int32_t panel_level = 200000000;
    using Cell = std::pair<int, int>;  // (column, row); (-1, -1) for none
    using Elements = std::list<std::shared_ptr<TaskElementInterface>>;

    // Reads the panel's skin values at skin_key (main skin, "/contour_params" from the common
    // skin); every check that fails is reported and the panel goes on.
    TaskListInterface(DesktopContext* desktop, std::string skin_key, TaskListHooks hooks = {});
    ~TaskListInterface() override;

    [[nodiscard]] bool is_finished() const override { return false; }
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    // The game installed a new task list (action `tasks_list_set`): every element fades from its alpha.
    void on_change_task_list();
    // A press on the field: action `interface_value_1` for every element under the point.
    void on_click(math::Point2<int> point);
    void clear_elements();
    void reset();

    [[nodiscard]] const std::weak_ptr<logic::TasksList>& elements_task_list() const { return m_elements_task_list; }
    [[nodiscard]] std::string element_skin_text_key(int task_index) const;
    [[nodiscard]] std::u16string element_text(int task_index) const;
    [[nodiscard]] ElementImages element_images(int task_index) const;
    [[nodiscard]] int element_ly(const TaskElementInterface& element) const;
    [[nodiscard]] math::Dimensions2i element_size(const TaskElementInterface& element) const;
    [[nodiscard]] math::Point2<int> cell_position(Cell cell) const;
    [[nodiscard]] Cell free_cell() const;
    [[nodiscard]] bool is_element_done(const TaskElementInterface& element) const;
    [[nodiscard]] std::shared_ptr<TaskElementInterface> element_at(math::Point2<float> point) const;
    [[nodiscard]] int cell_width() const;
    [[nodiscard]] logic::Game* game() const;

    // The row an element of its column takes now: the number of elements before it there.
    [[nodiscard]] int row_of(const TaskElementInterface& element) const;
    // The snapshot fade of an element: its picture centred in a transparent image of its size.
    [[nodiscard]] std::shared_ptr<Tulo::MemoryImage> element_snapshot(const TaskElementInterface& element) const;

    [[nodiscard]] const Elements& elements() const { return m_elements; }
    [[nodiscard]] math::Point2<int> current_position() const { return m_current_position; }
    [[nodiscard]] math::Dimensions2i current_size() const { return m_current_size; }
    [[nodiscard]] TaskElementHintImage& hint_image() { return *m_hint_image; }
    [[nodiscard]] const std::string& skin_key() const { return m_skin_key; }
    [[nodiscard]] const TaskListHooks& hooks() const { return m_hooks; }
    [[nodiscard]] bool loaded() const { return m_loaded; }

    // The skin's numbers the elements use.
    [[nodiscard]] float appear_alpha_speed() const { return m_appear_alpha_speed; }
    [[nodiscard]] float joining_acceleration() const { return m_joining_acceleration; }
    [[nodiscard]] float joining_speed_max() const { return m_joining_speed_max; }
    [[nodiscard]] float joining_back_acceleration() const { return m_joining_back_acceleration; }
    [[nodiscard]] const core::ContourParams& contour_params() const { return m_contour_params; }
    [[nodiscard]] int element_image_ly() const { return static_cast<int>(m_element_image_ly); }
    [[nodiscard]] Tulo::Font* elements_font() const { return m_elements_font; }
    [[nodiscard]] const Tulo::Color& text_elements_color() const { return m_text_elements_color; }
    // Sends the action through the panel's client (connected to the game's bus on first use).
    void send(logic::GameAction& action);

private:
    void read_skin_values();
    [[nodiscard]] bool interface_shown() const;
    void connect();
    void make_title_image();
    void add_element(int task_index, Cell cell);
    [[nodiscard]] bool has_heading() const;
    [[nodiscard]] lib::TextLook text_look() const;
    [[nodiscard]] lib::TextLayouter layouter() const;
    [[nodiscard]] int text_height(const std::u16string& text) const;
    void reset_current_rect();

    TaskListHooks m_hooks;
    logic::GamePacketClient m_client;
    std::weak_ptr<logic::TasksList> m_elements_task_list;
    int m_elements_kind = -1;  // the kind of that list; -1 before the first
    std::shared_ptr<Tulo::MemoryImage> m_title_image;
    Elements m_elements;
    std::unique_ptr<TaskElementHintImage> m_hint_image;
    std::string m_skin_key;
    math::Point2<int> m_current_position;
    math::Point2<int> m_position;
    math::Dimensions2i m_current_size;
    math::Dimensions2i m_dimensions;
    unsigned m_rows_num = 0;
    unsigned m_cols_num = 0;
    ElementSizeType m_element_ly_type = ElementSizeType::fixed;
    unsigned m_element_text_ly = 0;
    unsigned m_element_image_ly = 0;
    int m_elements_interval_y = 0;
    float m_appear_alpha_speed = 0.0f;
    Tulo::Font* m_elements_font = nullptr;
    Tulo::Font* m_title_font = nullptr;
    Tulo::Color m_title_color{0, 0, 0, 255};
    Tulo::Color m_text_elements_color{0, 0, 0, 255};
    float m_joining_acceleration = 0.0f;
    float m_joining_speed_max = 0.0f;
    float m_joining_back_acceleration = 0.0f;
    core::ContourParams m_contour_params;
    bool m_loaded = false;
};

}  // namespace kovra::game::gui
