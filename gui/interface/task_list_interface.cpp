#include "gui/interface/task_list_interface.h"

#include "base/config/config_value.h"
#include "base/log/report.h"
#include "core/game_lib_strings.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/interface/skin_attributes_of.h"
#include "gui/interface/task_element_interface.h"
#include "gui/interface/text_spot_layout.h"
#include "gui/lib/alpha_fades.h"
#include "gui/view/desktop_context.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/game/game.h"
#include "logic/generators/necessary_objects_images.h"
#include "logic/tasks/task_element_queries.h"
#include "logic/tasks/tasks_list_differences.h"
#include "logic/tasks/tasks_list_groups.h"
#include "logic/tasks/tasks_list_pairs.h"
#include "logic/tasks/tasks_list_titles.h"

#include <algorithm>
#include <set>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<bool> task_list_draw_control_rect("debug/@draw_control_rect", false);
const corvel::ConfigValueReadOnly<bool> task_list_debug_out("debug/@debug_out", false);
const corvel::ConfigValueReadOnly<bool> task_list_cheating("debug/@cheating", false);

Tulo::Color task_list_color(corvel::Skin& skin, const std::string& path, const char* name)
{
    const lib::Rgb rgb = lib::str_to_rgb(skin.string_value(path, name));
    return {rgb.red, rgb.green, rgb.blue, 255};
}

std::u16string task_list_widened(const std::string& text) { return {text.begin(), text.end()}; }

std::u16string task_list_decimal(long long value)
{
    return task_list_widened(std::to_string(value));
}

// The kind of a list, or -1 for none.
int task_list_kind_of(const logic::TasksList* list) { return list ? static_cast<int>(list->type()) : -1; }

}  // namespace

TaskListInterface::TaskListInterface(DesktopContext* desktop, std::string skin_key, TaskListHooks hooks)
    : InterfaceElementBasicRenderer(desktop, -1, panel_level), m_hooks(std::move(hooks)),
      m_skin_key(std::move(skin_key))
{
    m_hint_image = std::make_unique<TaskElementHintImage>(*this, m_skin_key + "/element_hint_image");
    read_skin_values();
    m_loaded = true;
    connect();
}

TaskListInterface::~TaskListInterface() = default;

void TaskListInterface::read_skin_values()
{
    corvel::Skin* skin = corvel::Skin::instance();
    if (!KOVRA_EXPECT(skin))
        return;
    const std::string& k = m_skin_key;
    m_position = skin->position(k);
    m_dimensions = skin->dimensions(k);
    reset_current_rect();

    m_rows_num = static_cast<unsigned>(skin->int_value(k, "rows_num"));
    m_cols_num = static_cast<unsigned>(skin->int_value(k, "cols_num"));
    if (m_cols_num == 0 || m_rows_num == 0)
        report_expectation("cols_num > 0 && rows_num > 0");
    m_element_ly_type = element_size_type_from_str(skin->string_value(k, "element_ly_type"));
    m_element_text_ly = static_cast<unsigned>(skin->int_value(k, "element_text_ly"));
    m_element_image_ly = static_cast<unsigned>(skin->int_value(k, "element_image_ly"));
    m_elements_interval_y = skin->int_value(k, "elements_interval_y");
    if (m_element_ly_type == ElementSizeType::fixed && m_element_text_ly == 0)
        report_expectation("element_ly_type != element_size_const || element_text_ly > 0");
    if (static_cast<int>(m_element_text_ly * m_rows_num + m_elements_interval_y * (m_rows_num - 1)) >
        m_current_size.height())
        report_expectation("(int)(element_text_ly * rows_num + elements_interval_y * (rows_num - 1)) <= size.y()");
    if (m_element_image_ly == 0)
        report_expectation("element_image_ly > 0");
    m_appear_alpha_speed = skin->float_value(k, "appear_alpha_speed");
    m_elements_font = skin->font_at(k + "/elements_font");
    m_title_font = skin->font_at(k + "/title_font");
    m_title_color = task_list_color(*skin, k, "title_color");
    m_text_elements_color = task_list_color(*skin, k, "text_elements_color");
    m_joining_acceleration = skin->float_value(k + "/joining", "acceleration");
    m_joining_speed_max = skin->float_value(k + "/joining", "speed_max");
    m_joining_back_acceleration = skin->float_value(k + "/joining", "back_acceleration");

    if (corvel::Skin* common = corvel::Skin::second_instance()) {
        const std::string path = k + "/contour_params";
        const lib::Rgb rgb = lib::str_to_rgb(common->string_value(path, "color"));
        m_contour_params.color = rgb;
        m_contour_params.width = common->int_value(path, "width");
        m_contour_params.alpha_0 = common->int_value(path, "alpha0");
        m_contour_params.alpha_1 = common->int_value(path, "alpha1");
    }
}

void TaskListInterface::reset_current_rect()
{
    m_current_position = m_position;
    m_current_size = m_dimensions;
}

bool TaskListInterface::interface_shown() const { return !m_hooks.is_shown || m_hooks.is_shown(); }

logic::Game* TaskListInterface::game() const { return m_desktop ? m_desktop->game() : nullptr; }

void TaskListInterface::connect()
{
    // The game's registry is there once its level runs: a panel made before waits for it.
    logic::Game* g = game();
    if (!g || !g->started() || m_client.sender())
        return;
    logic::connect_to_registry(*g, m_client);
    m_hint_image->connect();
}

void TaskListInterface::send(logic::GameAction& action)
{
    connect();
    if (m_client.sender())
        m_client.send(action);
}

int TaskListInterface::cell_width() const
{
    return m_cols_num ? m_current_size.width() / static_cast<int>(m_cols_num) : 0;
}

lib::TextLayouter TaskListInterface::layouter() const
{
    return m_hooks.layout_text ? m_hooks.layout_text : text_spot_layouter();
}

lib::TextLook TaskListInterface::text_look() const
{
    lib::TextLook look;
    look.font = m_elements_font;
    look.color = m_text_elements_color;
    look.width = cell_width();
    look.split_long_words = false;
    return look;
}

int TaskListInterface::text_height(const std::u16string& text) const
{
    const auto laid_out = layouter()(text, text_look());
    return laid_out ? laid_out->extent().height() : 0;
}

int TaskListInterface::element_ly(const TaskElementInterface& element) const
{
    // The kind of the list the elements were made for, also once that list is gone: the elements
    // of a replaced list keep their heights while they fade.
    if (m_elements_kind == static_cast<int>(logic::TaskListType::images))
        return static_cast<int>(m_element_image_ly);
    if (m_element_ly_type == ElementSizeType::fixed)
        return static_cast<int>(m_element_text_ly);
    if (element.image())
        return element.image()->GetHeight();
    if (element.text().empty())
        report_expectation("!element.text.empty()");
    return text_height(element.text());
}

math::Dimensions2i TaskListInterface::element_size(const TaskElementInterface& element) const
{
    return {cell_width(), element_ly(element)};
}

math::Point2<int> TaskListInterface::cell_position(Cell cell) const
{
    int y = m_current_position.y();
    for (const auto& element : m_elements)
        if (element->column() == cell.first && element->row() < cell.second)
            y += element_ly(*element) + m_elements_interval_y;
    return {m_current_position.x() + cell_width() * cell.first, y};
}

TaskListInterface::Cell TaskListInterface::free_cell() const
{
    for (int c = 0; c < static_cast<int>(m_cols_num); ++c) {
        int n = 0;
        for (const auto& element : m_elements)
            if (element->column() == c && element->row() < static_cast<int>(m_rows_num))
                ++n;
        if (n < static_cast<int>(m_rows_num))
            return {c, n};
    }
    return {-1, -1};
}

int TaskListInterface::row_of(const TaskElementInterface& element) const
{
    int row = 0;
    for (const auto& other : m_elements) {
        if (other.get() == &element)
            break;
        if (other->column() == element.column())
            ++row;
    }
    return row;
}

std::string TaskListInterface::element_skin_text_key(int task_index) const
{
    const auto list = m_elements_task_list.lock();
    if (!list)
        return {};
    if (task_index < 0)
        return "menu/actions/" + list->necessary_action().title_key;
    if (list->type() == logic::TaskListType::titles) {
        if (const auto* titles = dynamic_cast<const logic::TasksListTitles*>(list.get())) {
            const std::vector<std::string> keys = titles->titles();
            if (static_cast<std::size_t>(task_index) < keys.size())
                return "menu/objs/" + keys[static_cast<std::size_t>(task_index)];
        }
    }
    return {};
}

std::u16string TaskListInterface::element_text(int task_index) const
{
    corvel::Skin* skin = corvel::Skin::instance();
    if (!skin)
        return {};
    const std::string key = element_skin_text_key(task_index);
    if (!key.empty()) {
        if (!skin->exists(key))
            skin->set_value(key, task_list_widened(key));
        return skin->text(key);
    }
    if (task_index < 0) {
        report_expectation("element_skin_text_key().empty() element_task_index < 0 (заголовок задания)");
        return {};
    }
    const auto list = m_elements_task_list.lock();
    const auto i = static_cast<std::uint32_t>(task_index);
    switch (task_list_kind_of(list.get())) {
    case static_cast<int>(logic::TaskListType::titles):
        report_expectation("element_skin_text_key().empty() for play_mode == by_title");
        return {};
    case static_cast<int>(logic::TaskListType::pairs):
        if (const auto* pairs = dynamic_cast<const logic::TasksListPairs*>(list.get())) {
            if (pairs->task_mode() == logic::TasksListPairs::TaskMode::titles) {
                if (i < pairs->variants().size())
                    return skin->text("menu/objs/" + pairs->variants()[i] + "/pair");
                return {};
            }
            if (pairs->task_mode() == logic::TasksListPairs::TaskMode::num)
                return skin->text("menu/game/interface/tasks_list/pairs/left") + task_list_decimal(pairs->num_left());
        }
        return {};
    case static_cast<int>(logic::TaskListType::differences):
        if (const auto* differences = dynamic_cast<const logic::TasksListDifferences*>(list.get()))
            return skin->text("menu/game/interface/tasks_list/differences/left") + task_list_decimal(differences->num_left());
        return {};
    case static_cast<int>(logic::TaskListType::groups):
        if (const auto* groups = dynamic_cast<const logic::TasksListGroups*>(list.get())) {
            const logic::TasksListGroups::Group& group = groups->group(i);
            return skin->text("menu/groups/" + group.title_key) + u" " + task_list_decimal(group.num);
        }
        return {};
    default:
        return {};
    }
}

ElementImages TaskListInterface::element_images(int task_index) const
{
    ElementImages record;
    const std::u16string text = element_text(task_index);
    const auto list = m_elements_task_list.lock();
    if (!text.empty()) {
        record.lines.clear();
        for (auto& line : lib::make_line_images(layouter(), text, text_look()))
            record.lines.push_back(std::move(line));
        record.image = lib::make_text_image(layouter(), text, text_look());
        return record;
    }
    if (task_list_kind_of(list.get()) != static_cast<int>(logic::TaskListType::images)) {
        const std::string message = "empty text for task_element_id = " + std::to_string(task_index);
        report_expectation(message.c_str());
        return record;
    }
    const auto* images = dynamic_cast<const logic::TasksListImages*>(list.get());
    if (!images || task_index < 0 || static_cast<std::size_t>(task_index) >= images->items().size())
        return record;
    logic::ImageType type = logic::ImageType::contour;
    logic::Game* g = game();
    const auto* necessary =
        g ? dynamic_cast<const logic::NecessaryObjectsImages*>(g->play_params().necessary_objects.get()) : nullptr;
    if (necessary)
        type = necessary->image_type();
    else
        report_expectation("necessary_objects_images");
    if (m_hooks.build_object_picture)
        record = m_hooks.build_object_picture(images->items()[static_cast<std::size_t>(task_index)], type,
                                              {cell_width(), static_cast<int>(m_element_image_ly)}, m_contour_params);
    return record;
}

bool TaskListInterface::is_element_done(const TaskElementInterface& element) const
{
    const auto list = m_elements_task_list.lock();
    logic::Game* g = game();
    if (!list || !g || list != g->tasks_list())
        return true;
    if (element.task_index() >= 0)
        return list->is_taken(static_cast<std::uint32_t>(element.task_index()));
    return list->necessary_action().title_key.empty() || list->necessary_action().dyn_obj_id.empty();
}

std::shared_ptr<TaskElementInterface> TaskListInterface::element_at(math::Point2<float> point) const
{
    for (const auto& element : m_elements) {
        const math::Point2<float> p = element->position();
        if (p.x() <= point.x() && point.x() < p.x() + static_cast<float>(cell_width()) && p.y() <= point.y() &&
            point.y() < p.y() + static_cast<float>(element_ly(*element)))
            return element;
    }
    return nullptr;
}

bool TaskListInterface::has_heading() const
{
    return std::any_of(m_elements.begin(), m_elements.end(),
                       [](const auto& element) { return element->task_index() < 0; });
}

void TaskListInterface::add_element(int task_index, Cell cell)
{
    if (cell.first < 0 || cell.second < 0 || cell.first >= static_cast<int>(m_cols_num) ||
        cell.second >= static_cast<int>(m_rows_num))
        return;
    auto element = std::make_shared<TaskElementInterface>(*this);
    element->set_cell(cell.first, cell.second);
    element->set_task_index(task_index);
    const math::Point2<int> at = cell_position(cell);
    element->set_position({static_cast<float>(at.x()), static_cast<float>(at.y())});
    element->set_alpha(0.0f);
    element->set_text(element_text(task_index));

    const auto list = m_elements_task_list.lock();
    if (m_current_position.y() + m_current_size.height() < at.y() + element_ly(*element)) {
        if (m_elements_kind == static_cast<int>(logic::TaskListType::images))
            report_expectation("В список задания не влезла картинка объекта");
        if (task_index >= 0) {
            logic::Game* g = game();
            const std::shared_ptr<logic::TasksList> current = g ? g->tasks_list() : nullptr;
            if (current != list)
                report_expectation("tasks_list == m_elements_task_list.lock().get()");
            if (current)
                current->return_element(static_cast<std::uint32_t>(task_index));
        } else {
            report_expectation("task_index >= 0");
        }
        return;
    }
    element->set_images(element_images(task_index));
    m_elements.push_back(std::move(element));
}

void TaskListInterface::make_title_image()
{
    logic::Game* g = game();
    corvel::Skin* skin = corvel::Skin::instance();
    if (m_title_image || !g || !skin || g->play_params().tasks_list_title_key.empty() || has_heading())
        return;
    lib::TextLook look;
    look.font = m_title_font;
    look.color = m_title_color;
    look.width = m_current_size.width();
    look.split_long_words = false;
    m_title_image = lib::make_text_image(layouter(), skin->text(g->play_params().tasks_list_title_key), look);
    if (!m_title_image)
        return;
    m_current_position = {m_current_position.x(), m_current_position.y() + m_title_image->GetHeight()};
    m_current_size = {m_current_size.width(), m_current_size.height() - m_title_image->GetHeight()};
}

void TaskListInterface::update(float dt)
{
    logic::Game* g = game();
    if (!interface_shown() || !g || !g->tasks_list())
        return;
    connect();
    const std::shared_ptr<logic::TasksList> list = g->tasks_list();
    make_title_image();

    const bool resting = std::all_of(m_elements.begin(), m_elements.end(), [this](const auto& element) {
        return element->speed() == 0.0f && !is_element_done(*element);
    });
    if (resting)
        list->invalidate_output_group_0();

    if (m_elements_task_list.lock() == list || m_elements.empty()) {
        m_elements_task_list = list;
        m_elements_kind = task_list_kind_of(list.get());
        const logic::TasksList::Indices shown = list->output_group_0();
        std::set<int> carried;
        for (const auto& element : m_elements)
            carried.insert(element->task_index());
        for (const std::uint32_t index : shown)
            if (!carried.count(static_cast<int>(index)))
                add_element(static_cast<int>(index), free_cell());
        if (list->num_elements_left() == 0 && list->necessary_action().present() && !has_heading()) {
            m_title_image.reset();
            reset_current_rect();
            add_element(-1, {0, 0});
        }
    }

    for (auto it = m_elements.begin(); it != m_elements.end();) {
        const std::shared_ptr<TaskElementInterface> element = *it;
        element->update(dt);
        if (element->state() == TaskElementInterface::finished)
            it = m_elements.erase(it);
        else
            ++it;
    }
    m_hint_image->update(dt);
}

void TaskListInterface::draw(Tulo::Graphics* g)
{
    logic::Game* game_now = game();
    if (!g || !interface_shown() || !game_now || !game_now->tasks_list())
        return;
    if (task_list_draw_control_rect.value()) {
        const Tulo::Color previous = g->GetColor();
        g->SetColor(Tulo::Color(255, 255, 255, 255));
        g->DrawRect(m_current_position.x(), m_current_position.y(), m_current_size.width(), m_current_size.height());
        g->SetColor(previous);
    }
    const bool nothing_left = m_elements.empty() && game_now->tasks_list()->num_elements_left() == 0;
    if (m_title_image && !has_heading() && !nothing_left)
        g->DrawImage(m_title_image.get(),
                     m_current_position.x() + (m_current_size.width() - m_title_image->GetWidth()) / 2,
                     m_current_position.y() - m_title_image->GetHeight());
    for (const auto& element : m_elements)
        element->draw(*g);
    m_hint_image->draw(*g);
    for (const auto& element : m_elements)
        element->draw_instrument(*g);
    if (task_list_debug_out.value()) {
        corvel::Skin* skin = corvel::Skin::instance();
        if (Tulo::Font* font = skin ? skin->try_font("DebugFont") : nullptr) {
            g->SetFont(font);
            g->SetColor(Tulo::Color(255, 255, 255, 255));
            g->DrawString(u"TaskListInterface::elments.size() = " + task_list_decimal(static_cast<long long>(m_elements.size())),
                          0, 100);
        }
    }
}

std::shared_ptr<Tulo::MemoryImage> TaskListInterface::element_snapshot(const TaskElementInterface& element) const
{
    const math::Dimensions2i size = element_size(element);
    auto snapshot = std::make_shared<Tulo::MemoryImage>(nullptr);
    snapshot->SetSize(std::max(size.width(), 0), std::max(size.height(), 0));
    snapshot->ClearToTransparent();
    if (element.image()) {
        Tulo::Graphics g(snapshot.get());
        g.DrawImage(element.image().get(), (size.width() - element.image()->GetWidth()) / 2,
                    (size.height() - element.image()->GetHeight()) / 2);
    }
    return snapshot;
}

void TaskListInterface::on_change_task_list()
{
    if (!m_elements.empty()) {
        DisappearanceByAlphaParams params;
        corvel::Skin* common = corvel::Skin::second_instance();
        if (!common || !params.read(SkinAttributesOf(*common), m_skin_key + "/on_change_task_list/DisappearanceByAlphaParams"))
            report_expectation("loaded");
        for (const auto& element : m_elements)
            if (element->state() != TaskElementInterface::disappearing)
                element->start_disappearing(
                    std::make_shared<DisappearanceByAlpha>(element_snapshot(*element), element->alpha(), params));
    }
    m_title_image.reset();
    reset_current_rect();
    logic::Game* g = game();
    if (g && g->tasks_list() && m_cols_num * m_rows_num < g->tasks_list()->output_group_0_required_size())
        report_expectation(
            "cols_num * rows_num >= game_desktop.game().tasks_list()->output_group_0_required_size()");
}

void TaskListInterface::on_click(math::Point2<int> point)
{
    const std::shared_ptr<logic::TasksList> elements_list = m_elements_task_list.lock();
    // Copied: the cheat below takes objects, which may change the list of elements.
    const Elements elements = m_elements;
    for (const auto& element : elements) {
        if (element->task_index() < 0)
            continue;
        const int x = static_cast<int>(element->position().x());
        const int y = static_cast<int>(element->position().y());
        if (!(x <= point.x() && point.x() < x + cell_width() && y <= point.y() && point.y() < y + element_ly(*element)))
            continue;
        auto action = logic::GameAction::with<logic::GameActionId::interface_value_1>(
            std::make_shared<logic::GameActionData_Value<int>>(element->task_index()));
        send(action);
        logic::Game* g = game();
        if (task_list_cheating.value() && g && elements_list && g->tasks_list() == elements_list)
            logic::take_obj_for_task_element(*g, *elements_list, static_cast<std::uint32_t>(element->task_index()));
    }
}

void TaskListInterface::clear_elements() { m_elements.clear(); }

void TaskListInterface::reset()
{
    clear_elements();
    m_hint_image->reset();
}

}  // namespace kovra::game::gui
