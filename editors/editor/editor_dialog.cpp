/*
 * A developer dialog of labelled rows in two columns, through which the values of a shared record
 * are changed and its command slots are run. set_record builds the rows as closures over the
 * record, so painting reads its current values, and a press, a choice or an applied text writes
 * back into it. show asks the record for the host and puts the dialog into the widget tree; hide
 * takes it out. One field at a time can be edited: its text stays in m_value until end_edit
 * applies or drops it and hands the focus back.
 */
#include "editor_dialog.h"

#include "editors/common/line_edit.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/widgets/widget_manager.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/obj_reaction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace kovra::editor_dialog {

namespace {

using game::gui::EditorCallbacks;

constexpr int padding = 3;
// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// pressing Enter on an untouched field does not alter a finite value.
std::string number_text(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A whole, finite number typed by the developer; nothing for anything else.
template <class T>
bool parse_number(const std::string& text, T& out)
{
    // Parsed into a local, so that out keeps its old value when the text is refused. Empty text
    // fails in from_chars, and "12x" fails because the parser stops before the end.
    T value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    // from_chars accepts "inf" and "nan" for floating-point types, so these have to be refused
    // separately.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value))
            return false;
    out = value;
    return true;
}

// Moves a selection index by step within -1 .. size - 1.
std::int32_t stepped(std::int32_t index, int step, std::size_t size)
{
    // Computed in 64 bits so that neither the size nor the sum wraps. With 3 entries, 2 and a step
    // of 1 stay at 2, and 0 and a step of -1 give -1, which means nothing is selected. An empty
    // list has -1 as its last index, so the result is -1 too.
    const auto last = static_cast<std::int64_t>(size) - 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{index} + step, -1, last));
}

template <class List>
std::string entry_text(const List& list, std::int32_t index, const std::function<std::string(const typename List::value_type&)>& text)
{
    // The index and its list are separate values of the record, so an index past the end is shown
    // as a dash just like -1.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return "-";
    return text(list[static_cast<std::size_t>(index)]);
}

// Splits at semicolons and drops empty parts: "a;;b;" gives "a" and "b". Spaces stay part of a
// path. When no semicolon is left, end becomes the text's size and start then moves past it, which
// ends the loop.
std::vector<std::string> split_paths(const std::string& text)
{
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        if (end > start)
            paths.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

}  // namespace

// Switches to another record, or lets go of the current one with null, which also hides the
// dialog. The old record is still written to here, so it must be alive until this call. The rows
// are dropped each time because their closures refer to the previous record; passing the same
// record again rebuilds them.
void EditorDialog::set_record(EditorCallbacks* record)
{
    if (!record)
        hide();
    // The callback set into a record runs this module's code: it must not outlive the module.
    if (m_record && m_record != record)
        m_record->editor_apply_params = nullptr;
    m_record = record;
    m_rows.clear();
    if (m_record) {
        build_rows();
        m_record->editor_apply_params = [this] { refresh(); };
    }
}

// A slot the record leaves unset is skipped, so its row can be pressed without effect.
void EditorDialog::call(const EditorCallbacks::Command& slot)
{
    if (slot)
        slot();
}

void EditorDialog::build_rows()
{
    // The closures below refer to the record itself and not to m_record, so they stay valid after
    // this function returns, but only as long as the record lives.
    EditorCallbacks& r = *m_record;
    using Kind = Row::Kind;
    const auto heading = [this](std::string label, std::function<std::string()> value = {}) {
        m_rows.push_back({Kind::heading, std::move(label), std::move(value), {}, {}, {}});
    };
    const auto command = [this](std::string label, std::function<void()> press, std::function<std::string()> value = {}) {
        m_rows.push_back({Kind::command, std::move(label), std::move(value), std::move(press), {}, {}});
    };
    // The slot is held by reference: a press runs whatever command the record has at that moment,
    // even one set after the rows were built.
    const auto slot_command = [this, command](std::string label, EditorCallbacks::Command& slot) {
        command(std::move(label), [this, &slot] { call(slot); });
    };
    const auto chooser = [this](std::string label, std::function<std::string()> value, std::function<void(int)> choose) {
        m_rows.push_back({Kind::chooser, std::move(label), std::move(value), {}, std::move(choose), {}});
    };
    const auto field = [this](std::string label, std::function<std::string()> value,
                              std::function<void(const std::string&)> apply) {
        m_rows.push_back({Kind::field, std::move(label), std::move(value), {}, {}, std::move(apply)});
    };
    // The number is stored before the slot runs, so the command finds the new value in the record.
    // Text that does not parse changes nothing and runs nothing.
    const auto float_field = [this, field](std::string label, float& param, EditorCallbacks::Command& slot) {
        field(std::move(label), [&param] { return number_text(param); },
              [this, &param, &slot](const std::string& text) {
                  if (parse_number(text, param))
                      call(slot);
              });
    };
    // Any value other than 0 counts as on and becomes 0; a 0 becomes 1. The slot runs after the
    // change.
    const auto flag_toggle = [this, command](std::string label, std::uint8_t& param, EditorCallbacks::Command& slot) {
        command(
            std::move(label),
            [this, &param, &slot] {
                param = param ? 0 : 1;
                call(slot);
            },
            [&param] { return std::string(param ? "on" : "off"); });
    };

    heading("Level editor");
    // A choice here only moves the selection in the record and runs no command, unlike the "Place"
    // row.
    chooser("Level", [&r] { return entry_text<std::vector<std::string>>(r.levels, r.levels_selection, [](const std::string& s) { return s; }); },
            [&r](int step) { r.levels_selection = stepped(r.levels_selection, step, r.levels.size()); });
    slot_command("Open level", r.open_selected_level);
    slot_command("Mode: places", r.set_mode_places);
    slot_command("Mode: texture", r.set_mode_texture);
    slot_command("Mode: mask paint", r.set_mode_mask_paint);
    slot_command("Mode: mask create", r.set_mode_mask_create);
    slot_command("Mode: by image", r.set_mode_by_image);
    slot_command("Next plane", r.next_plane);
    slot_command("Previous plane", r.previous_plane);
    command(
        "Show all places",
        [&r] {
            // Toggling needs both slots, since the new state is the opposite of the one read back.
            // Without the getter the row shows "off".
            if (r.set_show_all_places && r.get_show_all_places)
                r.set_show_all_places(!r.get_show_all_places());
        },
        [&r] { return std::string(r.get_show_all_places && r.get_show_all_places() ? "on" : "off"); });
    // The selection is kept as an id, so each step first looks up where that id stands in the
    // list. An unknown id counts as index -1, which makes a step forward pick the first place. A
    // step back from the first place sets the id to -1, and the select command runs in that case
    // as well.
    chooser("Place",
            [&r] {
                const auto at = std::find_if(r.places.begin(), r.places.end(),
                                             [&r](const EditorCallbacks::PlaceEntry& e) { return e.id == r.selected_place_id; });
                return at == r.places.end() ? std::string("-") : std::to_string(at->id) + " " + at->obj_name;
            },
            [this, &r](int step) {
                const auto at = std::find_if(r.places.begin(), r.places.end(),
                                             [&r](const EditorCallbacks::PlaceEntry& e) { return e.id == r.selected_place_id; });
                const auto index = stepped(at == r.places.end() ? -1 : static_cast<std::int32_t>(at - r.places.begin()), step,
                                           r.places.size());
                r.selected_place_id = index < 0 ? -1 : r.places[static_cast<std::size_t>(index)].id;
                call(r.select_place_by_id);
            });
    slot_command("Delete place", r.delete_selected_place);
    slot_command("Raise place", r.raise_selected_place);
    slot_command("Lower place", r.lower_selected_place);
    chooser("Object",
            [&r] { return entry_text<std::vector<EditorCallbacks::ObjEntry>>(r.level_objs, r.level_objs_selection, [](const EditorCallbacks::ObjEntry& e) { return e.name; }); },
            [&r](int step) { r.level_objs_selection = stepped(r.level_objs_selection, step, r.level_objs.size()); });
    slot_command("Set object", r.set_selected_place_obj);
    chooser("Shadow",
            [&r] { return entry_text<std::vector<std::string>>(r.shadows, r.shadows_selection, [](const std::string& s) { return s; }); },
            [&r](int step) { r.shadows_selection = stepped(r.shadows_selection, step, r.shadows.size()); });
    slot_command("Set shadow", r.set_selected_place_shadow);
    chooser("Dynamic object", [&r] { return r.selected_dyn_obj.empty() ? std::string("-") : r.selected_dyn_obj; },
            [&r](int step) {
                const auto at = std::find_if(r.dyn_objs.begin(), r.dyn_objs.end(),
                                             [&r](const EditorCallbacks::DynObjEntry& e) { return e.id == r.selected_dyn_obj; });
                const auto index = stepped(at == r.dyn_objs.end() ? -1 : static_cast<std::int32_t>(at - r.dyn_objs.begin()),
                                           step, r.dyn_objs.size());
                r.selected_dyn_obj = index < 0 ? std::string() : r.dyn_objs[static_cast<std::size_t>(index)].id;
                // A state number has meaning only within one object, so it starts again at 0 after
                // a choice.
                r.selected_state = 0;
            });
    chooser("State", [&r] { return std::to_string(r.selected_state); },
            [&r](int step) {
                const auto at = std::find_if(r.dyn_objs.begin(), r.dyn_objs.end(),
                                             [&r](const EditorCallbacks::DynObjEntry& e) { return e.id == r.selected_dyn_obj; });
                // With 3 states the row moves between 0 and 2. Without a matching object the count
                // is 0, stepped gives -1, and the maximum below lifts that to 0 before the cast to
                // unsigned.
                const std::size_t count = at == r.dyn_objs.end() ? 0 : at->state_count;
                r.selected_state = static_cast<std::uint32_t>(
                    std::max(0, stepped(static_cast<std::int32_t>(r.selected_state), step, count)));
            });
    slot_command("Raise state", r.raise_selected_state);
    slot_command("Lower state", r.lower_selected_state);

    float_field("x", r.param_x, r.apply_position);
    float_field("y", r.param_y, r.apply_position);
    field("Presentation", [&r] { return r.param_presentation; },
          [this, &r](const std::string& text) {
              r.param_presentation = text;
              call(r.apply_presentation);
          });
    // Looked up again at each painting, so the answer follows the applied name. Text still being
    // typed does not count, as it reaches the record only with Enter.
    heading("Presentation known", [&r] {
        return std::string(r.presentation_data && r.presentation_data(r.param_presentation) ? "yes" : "no");
    });
    field("Parent", [&r] { return r.param_parent_id; },
          [this, &r](const std::string& text) {
              r.param_parent_id = text;
              call(r.apply_parent);
          });
    flag_toggle("Shown", r.param_shown, r.apply_shown);
    flag_toggle("Place flag", r.param_place_flag, r.apply_place_flag);
    flag_toggle("Everpresent", r.param_everpresent, r.apply_everpresent);
    flag_toggle("Creation flag", r.param_creation_flag, r.apply_creation_flag);
    field("Creation value", [&r] { return std::to_string(r.param_creation_value); },
          [this, &r](const std::string& text) {
              if (parse_number(text, r.param_creation_value))
                  call(r.apply_creation_value);
          });
    flag_toggle("Effect flag 1", r.param_effect_flag_1, r.apply_effect_flag_1);
    flag_toggle("Effect flag 2", r.param_effect_flag_2, r.apply_effect_flag_2);
    flag_toggle("Colour", r.param_color_on, r.apply_color_on);
    float_field("Effect 0", r.param_effect_0, r.apply_effect_0);
    float_field("Effect 1", r.param_effect_1, r.apply_effect_1);
    float_field("Effect 2", r.param_effect_2, r.apply_effect_2);
    float_field("Hue", r.param_hue, r.apply_hue);
    float_field("Effect 4", r.param_effect_4, r.apply_effect_4);
    float_field("Angle", r.param_angle, r.apply_angle);
    float_field("Scale", r.param_scale, r.apply_scale);
    float_field("Shadow effect 4", r.param_effect2_4, r.apply_effect2_4);
    float_field("Shadow angle", r.param_angle2, r.apply_angle2);
    float_field("Shadow scale", r.param_scale2, r.apply_scale2);
    field("Brush size", [&r] { return number_text(r.param_brush_size); },
          [&r](const std::string& text) {
              // Parsed into a local because a negative size has to be refused before the record is
              // touched. No slot is run for the brush.
              float size = 0.0f;
              if (parse_number(text, size) && size >= 0.0f)
                  r.param_brush_size = size;
          });

    // The typed paths are kept in the dialog and not in the record; the two commands below split
    // them at semicolons when pressed.
    field("Files", [this] { return m_paths; }, [this](const std::string& text) { m_paths = text; });
    command("Add from images", [this, &r] {
        if (r.add_objs_from_images)
            r.add_objs_from_images(split_paths(m_paths));
    });
    command("Add a3d animation", [this, &r] {
        if (r.add_obj_from_animation_3d)
            r.add_obj_from_animation_3d(split_paths(m_paths));
    });
    // The chosen object's data: one more state showing the typed presentation, and the kind of
    // the first reaction of its first state.
    command("Add state to object", [&r] {
        const EditorCallbacks::ObjEntry* entry = game::gui::selected_entry(r.level_objs, r.level_objs_selection, "level-objects list");
        const auto obj = entry && r.obj_data ? r.obj_data(entry->name) : nullptr;
        if (!obj || !r.add_obj_state)
            return;
        r.add_obj_state(obj);
        // The typed presentation goes to the last state, so add_obj_state has to append its state
        // for the new one to receive it.
        if (r.to_pooled_text && !obj->states.empty())
            obj->states.back().presentation_name = r.to_pooled_text(r.param_presentation);
    });
    command("Next action kind", [this, &r] {
        const EditorCallbacks::ObjEntry* entry = game::gui::selected_entry(r.level_objs, r.level_objs_selection, "level-objects list");
        const auto obj = entry && r.obj_data ? r.obj_data(entry->name) : nullptr;
        if (!obj || obj->states.empty() || obj->states.front().reactions.empty() || !r.set_action_kind)
            return;
        game::logic::ObjReaction& reaction = obj->states.front().reactions.front();
        r.set_action_kind(reaction, m_action_kind);
        // The kind comes from the dialog's own counter, not from the reaction's present kind. It
        // runs up to 3 and wraps to 0, and it moves on only after a kind was set.
        m_action_kind = (m_action_kind + 1) % 4;
    });
    slot_command("Reload objects", r.reload_objs_data);
    slot_command("Save level", r.save_level_data);
    slot_command("Save objects", r.save_objs_data);
    slot_command("Save objects (again)", r.save_objs_data_2);
    slot_command("Refresh", r.noop);
}

// The fixed height lets the layout and the hit test work without a font.
int EditorDialog::row_height() const { return m_host.font ? m_host.font->GetHeight() + 1 : 13; }

int EditorDialog::row_at(int x, int y) const
{
    // Has to come before the divisions, which round towards zero: an x of 1 would otherwise give
    // (1 - 3) / column_width = 0 and count as the first column.
    if (x < padding || y < padding)
        return -1;
    const int column = (x - padding) / column_width;
    const int line = (y - padding) / row_height();
    if (column > 1 || line >= rows_per_column())
        return -1;
    const int index = column * rows_per_column() + line;
    return index < row_count() ? index : -1;
}

Tulo::Point EditorDialog::row_origin(int index) const
{
    // The lower bound of 1 keeps the division and the remainder defined if there are no lines.
    const int per_column = std::max(1, rows_per_column());
    return {padding + (index / per_column) * column_width, padding + (index % per_column) * row_height()};
}

int EditorDialog::row_of(const std::string& label) const
{
    for (int i = 0; i < row_count(); ++i)
        if (m_rows[static_cast<std::size_t>(i)].label == label)
            return i;
    return -1;
}

std::string EditorDialog::row_text(int index) const
{
    if (index < 0 || index >= row_count())
        return {};
    const Row& row = m_rows[static_cast<std::size_t>(index)];
    std::string text = row.label;
    // The edited row shows the typed text and a cursor mark, as in "x: 12_", in place of the
    // record's value.
    if (index == m_editing)
        return text + ": " + m_value + "_";
    if (row.value)
        text += ": " + row.value();
    // The arrows show which half of the row steps which way, as in "< State: 2 >".
    if (row.kind == Row::Kind::chooser)
        text = "< " + text + " >";
    return text;
}

void EditorDialog::fit()
{
    const int width = padding * 2 + 2 * column_width;
    const int height = padding * 2 + rows_per_column() * row_height();
    // Stands at the host's right edge; in a host narrower than the dialog x stays 0, so the first
    // column remains in view.
    SetBounds(std::max(0, m_host.width - width), 0, width, height);
    Invalidate();
}

void EditorDialog::show()
{
    if (!m_record || m_in_tree)
        return;
    // Asked at each showing, before anything uses it: the insertion needs the host's widget
    // manager, and fit needs its font and width.
    if (m_record->dialog_host)
        m_host = m_record->dialog_host();
    if (!m_host.widgets)
        return;
    SetZOrder((1 << 20) + 2);  // above the play screen and the layout editor's window
    SetFocusable(true);
    m_host.widgets->InsertChild(this);
    m_in_tree = true;
    fit();
}

void EditorDialog::hide()
{
    // Comes before the detaching, because end_edit gives the focus back through the manager this
    // widget has while it is in the tree.
    end_edit(false);
    if (m_in_tree && m_host.widgets)
        m_host.widgets->DetachChild(this);
    m_in_tree = false;
}

void EditorDialog::Paint(Tulo::Graphics* g)
{
    g->SetColor(Tulo::Color(236, 233, 216, 240));
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(Tulo::Color(90, 90, 110, 255));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    if (!m_host.font || !m_record)
        return;
    g->SetFont(m_host.font);
    const int height = row_height();
    for (int i = 0; i < row_count(); ++i) {
        const Row& row = m_rows[static_cast<std::size_t>(i)];
        const Tulo::Point at = row_origin(i);
        // Each row gets its own saved state and clip, so a long text is cut at its column's edge
        // and the clip does not carry over to the next row.
        g->PushState();
        g->IntersectClip(at.x, at.y, column_width, height);
        if (i == m_editing) {
            g->SetColor(Tulo::Color(255, 255, 255, 255));
            g->FillRect(at.x, at.y, column_width - 2, height);
        } else if (row.kind == Row::Kind::command) {
            g->SetColor(Tulo::Color(214, 210, 190, 255));
            g->FillRect(at.x, at.y + 1, column_width - 4, height - 1);
        }
        g->SetColor(row.kind == Row::Kind::heading ? Tulo::Color(40, 40, 120, 255) : Tulo::Color(0, 0, 0, 255));
        g->DrawString(editors::widen(row_text(i)), at.x + 2, at.y + m_host.font->GetAscent());
        g->PopState();
    }
}

void EditorDialog::OnPress(int x, int y, int button, int clicks)
{
    const int index = row_at(x, y);
    // Any press, whatever the button and even outside the rows, drops a running edit; only Enter
    // keeps the typed text.
    end_edit(false);
    if (button != 0 || index < 0 || !m_record)
        return;
    Row& row = m_rows[static_cast<std::size_t>(index)];
    switch (row.kind) {
    case Row::Kind::heading:
        break;
    case Row::Kind::command:
        row.press();
        break;
    case Row::Kind::chooser:
        // The left half of the row steps back and the right half forward, measured from the row's
        // own origin so that both columns behave alike.
        row.choose(x - row_origin(index).x < column_width / 2 ? -1 : 1);
        break;
    case Row::Kind::field:
        m_editing = index;
        m_value = row.value();
        // Remembers the widget that had the focus, for end_edit to give it back.
        editors::take_keys(*this, m_focus_before);
        break;
    }
    Invalidate();
}

void EditorDialog::OnKeyPressed(int key)
{
    if (m_editing < 0)
        return;
    // The condition asks whether there is an answer at all: Escape gives a contained false, which
    // still enters here and ends the edit without applying it.
    if (const std::optional<bool> apply = editors::line_edit_end(m_value, key))
        end_edit(*apply);
    // Repaints even when the edit goes on, since Backspace has already shortened m_value inside
    // the call above.
    Invalidate();
}

void EditorDialog::OnChar(char16_t c)
{
    if (m_editing >= 0 && editors::line_edit_char(m_value, c))
        Invalidate();
}

void EditorDialog::end_edit(bool apply)
{
    if (m_editing < 0)
        return;
    // Index and text are copied and the edit is closed before the text is applied, because
    // applying can run a command of the record, and that may call back into this dialog through
    // editor_apply_params.
    const int index = m_editing;
    const std::string value = m_value;
    m_editing = -1;
    m_value.clear();
    if (apply && index < row_count())
        m_rows[static_cast<std::size_t>(index)].apply(value);
    // The keys go back to where they went before the edit.
    if (Manager() && HasFocus())
        Manager()->SetFocusTo(m_focus_before);
    // Forgotten at once, so that a later edit cannot hand the focus to a widget remembered from
    // this one.
    m_focus_before = nullptr;
    Invalidate();
}

}  // namespace kovra::editor_dialog
