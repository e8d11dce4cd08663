/*
 * Builds an Animation from a text description, one statement per line. Each line is cut into
 * words, and its first word picks the branch that reads the rest through typed readers sharing one
 * cursor. Statements work on state left by earlier lines: the current object, an open node, and
 * the texture controller of the current object. A word that is missing, malformed or left over
 * ends the whole build with an exception naming the line.
 */
#include "corvel/a3d/tools/a3d_description.h"

#include "base/exception.h"
#include "framework/image/draw_mode.h"
#include "corvel/a3d/a3d_types.h"
#include "corvel/a3d/animation.h"
#include "corvel/a3d/texture_animation.h"
#include "corvel/a3d/texture_transformation_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::corvel::a3d {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Serves one description: run() moves the finished animation out, which leaves m_animation null.
class Parser {
public:
    std::unique_ptr<Animation> run(std::istream& text);

private:
    // Being noreturn, it can end functions such as loop_mode() that have no value to give back.
    // m_line counts blank and comment lines too, so the number matches the text file.
    [[noreturn]] void fail(const std::string& why) const
    {
        const std::string message = "line " + std::to_string(m_line) + ": " + why;
        throw Exception(message.c_str());
    }
    [[nodiscard]] bool more() const { return m_at < m_words.size(); }
    std::string word(const char* what)
    {
        if (!more())
            fail(std::string("missing ") + what);
        return m_words[m_at++];
    }
    // The number must fill the whole word, so "1.5x" fails. from_chars also reads "inf" and "nan",
    // which the isfinite test turns away.
    float number(const char* what)
    {
        const std::string w = word(what);
        float value = 0;
        const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (error != std::errc() || end != w.data() + w.size() || !std::isfinite(value))
            fail(std::string("bad ") + what + " \"" + w + "\"");
        return value;
    }
    // Reads through number(), so "3.0" and "1e3" are accepted and "2.5" is not. The bound of 1e9
    // keeps the cast within the range of int32.
    std::int32_t integer(const char* what)
    {
        const float v = number(what);
        if (v != std::floor(v) || std::fabs(v) > 1e9f)
            fail(std::string("bad ") + what);
        return static_cast<std::int32_t>(v);
    }
    std::uint32_t color()
    {
        const std::string w = word("colour");
        std::uint32_t value = 0;
        // from_chars in base 16 does not skip a "0x" prefix, so it is stepped over here;
        // "0xFF00FF00" and "FF00FF00" give the same value. A value beyond 32 bits is reported as
        // out of range and fails.
        const char* begin = w.data() + (w.rfind("0x", 0) == 0 ? 2 : 0);
        const auto [end, error] = std::from_chars(begin, w.data() + w.size(), value, 16);
        if (error != std::errc() || end != w.data() + w.size())
            fail("bad colour \"" + w + "\" (0xAARRGGBB)");
        return value;
    }
    std::uint32_t loop_mode()
    {
        const std::string w = word("loop mode");
        if (w == "clamp")
            return g::Controller::clamp;
        if (w == "loop")
            return g::Controller::loop;
        if (w == "ping_pong")
            return g::Controller::ping_pong;
        fail("loop mode \"" + w + "\" is not clamp, loop or ping_pong");
    }
    void done()
    {
        if (more())
            fail("unexpected \"" + m_words[m_at] + "\"");
    }

    // The object is remembered by index and looked up at each call, because adding an object may
    // move the ones before it and leave a kept reference dangling.
    MeshObject& object()
    {
        if (!m_object)
            fail("\"" + m_words[0] + "\" outside an object");
        return m_animation->objects()[*m_object];
    }
    // An open node takes precedence over the current object, which stays set while the node is
    // being filled.
    g::TransformationController& placement()
    {
        if (m_node)
            return m_animation->named_transformations().at(*m_node);
        return object().transformation;
    }
    // Creates the controller at the first texture movement statement of an object, so objects
    // without one get none and later statements add to the same controller. The raw pointer relies
    // on the material keeping the controller alive, and an "object" line resets it.
    TextureTransformationController& texture_movement()
    {
        MeshObject& o = object();
        if (!m_texture_movement) {
            auto controller = PtrRef<g::Controller>(new TextureTransformationController);
            m_texture_movement = static_cast<TextureTransformationController*>(controller.get());
            m_texture_movement->take_time_range_from_tracks();
            o.material.add_controller(controller);
        }
        return *m_texture_movement;
    }

    PtrRef<g::FloatTrack> float_keys(float scale = 1);
    void add_float_controller(g::ControlledObj& owner, g::LinearController<float>* controller, std::uint32_t mode);
    void add_quad(Mesh& mesh, float x0, float y0, float x1, float y1, float z, std::uint32_t c);
    void statement(const std::string& keyword);
    void transform_statement(const std::string& keyword);

    std::unique_ptr<Animation> m_animation = std::make_unique<Animation>();
    std::vector<std::string> m_words;
    std::size_t m_at = 0;
    int m_line = 0;
    std::optional<std::size_t> m_object;
    std::optional<std::string> m_node;
    TextureTransformationController* m_texture_movement = nullptr;
    bool m_morph_indices_given = false;
};

PtrRef<g::FloatTrack> Parser::float_keys(float scale)
{
    PtrRef<g::FloatTrack> track(new g::FloatTrack);
    if (!more())
        fail("missing keys");
    while (more()) {
        const float t = number("key time");
        const float v = number("key value") * scale;
        if (!track->insert({v, t}))
            fail("two keys at one time");
    }
    // The check for missing keys above guarantees at least one key here, so begin() and rbegin()
    // can be dereferenced.
    track->set_time_range(track->keys().begin()->time, track->keys().rbegin()->time);
    return track;
}

// The caller has already read the loop mode, as it stands before the keys on the line. The handle
// takes the controller first, so that a bad key, which throws out of float_keys(), does not leak
// it. The time range spans the keys: "0 0 2 5" runs from 0 to 2.
void Parser::add_float_controller(g::ControlledObj& owner, g::LinearController<float>* controller, std::uint32_t mode)
{
    PtrRef<g::Controller> handle(controller);
    controller->set_loop_mode(mode);
    controller->set_track(float_keys());
    controller->set_time_begin(controller->track()->time_min());
    controller->set_time_end(controller->track()->time_max());
    owner.add_controller(handle);
}

// Corners go in as (x0, y0), (x1, y0), (x0, y1), (x1, y1), and the two triangles share the edge
// between the second and third. Indices are offset by the vertices already in the mesh: a second
// quad in an empty object's mesh uses 4 5 6 6 5 7.
void Parser::add_quad(Mesh& mesh, float x0, float y0, float x1, float y1, float z, std::uint32_t c)
{
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{x0, y0, z}, {0, 0}, c});
    mesh.vertices.push_back({{x1, y0, z}, {1, 0}, c});
    mesh.vertices.push_back({{x0, y1, z}, {0, 1}, c});
    mesh.vertices.push_back({{x1, y1, z}, {1, 1}, c});
    for (std::uint32_t i : {0u, 1u, 2u, 2u, 1u, 3u})
        mesh.indices.push_back(first + i);
}

// Handles placement statements for an object or a node alike, then takes the time range anew, so
// it follows whichever track the statement has just replaced.
void Parser::transform_statement(const std::string& k)
{
    g::TransformationController& p = placement();
    // Works like float_keys() with groups of four words, time x y z; a group cut short fails on
    // the coordinate that is missing.
    const auto vector_keys = [&](PtrRef<g::Vector3Track> track) {
        if (!more())
            fail("missing keys");
        while (more()) {
            const float t = number("key time");
            const float x = number("x"), y = number("y"), z = number("z");
            if (!track->insert({{x, y, z}, t}))
                fail("two keys at one time");
        }
        track->set_time_range(track->keys().begin()->time, track->keys().rbegin()->time);
        return track;
    };
    if (k == "position") {
        // Declarators in one declaration are evaluated left to right, which keeps the reads in
        // word order. As plain arguments of one call their order would be unspecified.
        const float x = number("x"), y = number("y"), z = number("z");
        p.set_position({x, y, z});
    } else if (k == "position_keys") {
        p.set_position_track(vector_keys(PtrRef<g::Vector3Track>(new g::Vector3Track)));
    } else if (k == "scale") {
        const float x = number("x"), y = number("y"), z = number("z");
        p.set_scale({x, y, z});
    } else if (k == "scale_keys") {
        p.set_scale_track(vector_keys(PtrRef<g::Vector3Track>(new g::Vector3Track)));
    } else if (k == "rotation_z") {
        // A quaternion for a turn about z holds the sine and cosine of half the angle: 90 degrees
        // gives z and w of about 0.707 each.
        const float half = number("angle") * kDegrees / 2;
        p.set_rotation({0, 0, std::sin(half), std::cos(half)});
    } else if (k == "rotation_z_keys") {
        PtrRef<g::QuaternionTrack> track(new g::QuaternionTrack);
        if (!more())
            fail("missing keys");
        while (more()) {
            const float t = number("key time");
            const float half = number("angle") * kDegrees / 2;
            if (!track->insert({{0, 0, std::sin(half), std::cos(half)}, t}))
                fail("two keys at one time");
        }
        track->set_time_range(track->keys().begin()->time, track->keys().rbegin()->time);
        p.set_rotation_track(track);
    } else if (k == "pivot") {
        const float x = number("x"), y = number("y"), z = number("z");
        g::Matrix4 base;
        // Row 3 carries the translation, so the pivot point becomes the offset of the base matrix.
        base.at(3, 0) = x;
        base.at(3, 1) = y;
        base.at(3, 2) = z;
        p.set_base_matrix(base);
    } else if (k == "loop") {
        p.set_loop_mode(loop_mode());
    } else {
        fail("unknown statement \"" + k + "\"");
    }
    done();
    p.take_time_range_from_tracks();
}

void Parser::statement(const std::string& k)
{
    static const std::map<std::string, TextureTransformationController::Value> texture_values = {
        {"texture_offset_u", TextureTransformationController::offset_u},
        {"texture_offset_v", TextureTransformationController::offset_v},
        {"texture_scale_u", TextureTransformationController::scale_u},
        {"texture_scale_v", TextureTransformationController::scale_v},
        {"texture_angle", TextureTransformationController::angle},
    };
    if (k == "object") {
        // The name has to be consumed although it is dropped, or done() would reject it as a
        // leftover word.
        word("object name");
        m_animation->objects().emplace_back();
        m_object = m_animation->objects().size() - 1;
        // A new object closes the open node and forgets the previous object's texture controller;
        // otherwise the next texture statement would change the wrong material.
        m_node.reset();
        m_texture_movement = nullptr;
        m_morph_indices_given = false;
    } else if (k == "node") {
        const std::string name = word("node name");
        // emplace() leaves an existing entry alone and reports false, which is how a repeated name
        // is noticed.
        if (!m_animation->named_transformations().emplace(name, g::TransformationController()).second)
            fail("node \"" + name + "\" given twice");
        m_node = name;
        m_animation->named_transformations().at(name).take_time_range_from_tracks();
    } else if (m_node || k == "position" || k == "position_keys" || k == "scale" || k == "scale_keys" ||
               k == "rotation_z" || k == "rotation_z_keys" || k == "pivot" || k == "loop") {
        // While a node is open, keywords other than "object" and "node" end up here, so a material
        // or mesh statement after a node fails as unknown until the next "object" line. The early
        // return skips done(), which transform_statement() has already called.
        transform_statement(k);
        return;
    } else if (k == "texture") {
        object().material.set_texture_name(word("texture file"));
    } else if (k == "textures") {
        Material& m = object().material;
        if (!more())
            fail("missing texture files");
        while (more())
            m.add_texture_name(word("texture file"));
    } else if (k == "alpha") {
        object().material.set_alpha(number("alpha"));
    } else if (k == "blend") {
        const std::string w = word("blend mode");
        auto mode = static_cast<std::uint32_t>(Tulo::DrawMode::normal);
        if (w == "additive")
            mode = static_cast<std::uint32_t>(Tulo::DrawMode::additive);
        else if (w != "normal") {
            // The word is neither known name, so the cursor steps back and integer() reads the
            // same word again as a number, as in "blend 2".
            --m_at;
            mode = static_cast<std::uint32_t>(integer("blend mode"));
        }
        object().material.set_blend_mode(mode);
    } else if (k == "alpha_keys") {
        // Read in a statement of its own because the mode comes before the keys, and
        // add_float_controller() consumes the line to its end.
        const std::uint32_t mode = loop_mode();
        add_float_controller(object().material, new AlphaController, mode);
    } else if (k == "vertex") {
        Vertex v;
        const float x = number("x"), y = number("y"), z = number("z"), u = number("u"), w = number("v");
        v.position = {x, y, z};
        v.uv = {u, w};
        // Without a colour word the vertex keeps the default colour of Vertex.
        if (more())
            v.color = color();
        object().mesh.vertices.push_back(v);
    } else if (k == "triangle") {
        // Indices count from 0 over the whole mesh of the object, including vertices added by its
        // quads and grids.
        for (int i = 0; i < 3; ++i)
            object().mesh.indices.push_back(static_cast<std::uint32_t>(integer("vertex index")));
    } else if (k == "quad" || k == "morph_quad") {
        const float x0 = number("x0"), y0 = number("y0"), x1 = number("x1"), y1 = number("y1");
        // The optional words are positional, so a colour can be given only after a z. Without them
        // the rectangle lies at z 0 and is opaque white.
        const float z = more() ? number("z") : 0;
        const std::uint32_t c = more() ? color() : 0xFFFFFFFFu;
        if (k == "quad") {
            add_quad(object().mesh, x0, y0, x1, y1, z, c);
        } else {
            // A fresh Mesh starts at vertex 0, so each morph frame yields the same indices, 0 1 2
            // 2 1 3, and one index list fits them all.
            Mesh frame;
            add_quad(frame, x0, y0, x1, y1, z, c);
            MeshMorph& morph = object().morph;
            morph.frames().push_back(frame.vertices);
            if (!m_morph_indices_given)
                morph.indices() = frame.indices;
        }
    } else if (k == "grid") {
        const float x0 = number("x0"), y0 = number("y0"), x1 = number("x1"), y1 = number("y1");
        const int columns = integer("columns"), rows = integer("rows");
        const float z = more() ? number("z") : 0;
        if (columns < 1 || rows < 1 || columns * rows > 100000)
            fail("a grid has 1 to 100000 cells");
        Mesh& mesh = object().mesh;
        // Neighbouring cells share their corners, so the grid adds (columns + 1) * (rows + 1)
        // vertices, which is why these loops run up to and including the last row and column. A
        // grid of 2 columns and 1 row in an empty mesh has 6 vertices; its cells use 0 1 3 3 1 4
        // and 1 2 4 4 2 5.
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                const float u = static_cast<float>(c) / static_cast<float>(columns);
                const float v = static_cast<float>(r) / static_cast<float>(rows);
                mesh.vertices.push_back({{x0 + (x1 - x0) * u, y0 + (y1 - y0) * v, z}, {u, v}, 0xFFFFFFFFu});
            }
        const auto at = [&](int r, int c) { return first + static_cast<std::uint32_t>(r * (columns + 1) + c); };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                for (std::uint32_t i : {at(r, c), at(r, c + 1), at(r + 1, c), at(r + 1, c), at(r, c + 1), at(r + 1, c + 1)})
                    mesh.indices.push_back(i);
    } else if (k == "morph_keys") {
        // The track belongs to the object's morph, so a second "morph_keys" line adds to the
        // first. A time used on the earlier line counts as a duplicate, and the range is set over
        // both.
        g::IntTrack& keys = object().morph.keys();
        if (!more())
            fail("missing keys");
        while (more()) {
            const float t = number("key time");
            if (!keys.insert({integer("frame number"), t}))
                fail("two keys at one time");
        }
        keys.set_time_range(keys.keys().begin()->time, keys.keys().rbegin()->time);
    } else if (k == "morph_time") {
        const std::uint32_t mode = loop_mode();
        add_float_controller(object().morph, new MorphTimeController, mode);
    } else if (k == "texture_sequence" || k == "texture_switcher") {
        auto* controller = new TextureAnimationController;
        // Owns the controller before any further word is read, since a bad word throws.
        PtrRef<g::Controller> handle(controller);
        controller->set_loop_mode(loop_mode());
        if (k == "texture_sequence") {
            auto sequence = std::make_shared<TextureSequence>();
            sequence->set_fps(number("frames per second"));
            sequence->set_frame_count(integer("frame count"));
            if (more())
                sequence->set_start_time(number("start time"));
            controller->set_animation(sequence);
        } else {
            auto switcher = std::make_shared<TextureSwitcher>();
            switcher->set_end_time(number("end time"));
            // Starting at 0 gives a switcher without keys a frame count of 1. Keys "0 2 1 0" have
            // the highest frame 2 and so a count of 3.
            std::int32_t highest = 0;
            while (more()) {
                const float t = number("key time");
                const std::int32_t frame = integer("frame number");
                switcher->add_key(t, frame);
                highest = std::max(highest, frame);
            }
            switcher->set_frame_count(highest + 1);
            controller->set_animation(switcher);
        }
        // Has to follow the setup of the animation, whose begin and end make the range:
        // "texture_sequence loop 10 5 2" has 5 frames of 0.1 from time 2, so it runs from 2 to
        // 2.5.
        controller->take_time_range_from_animation();
        object().material.add_controller(handle);
    } else if (k == "texture_loop") {
        texture_movement().set_loop_mode(loop_mode());
    } else if (const auto it = texture_values.find(k); it != texture_values.end()) {
        // Angles are written in degrees but kept in radians; offsets and scales pass unchanged.
        const float scale = it->second == TextureTransformationController::angle ? kDegrees : 1.0f;
        texture_movement().set_constant(it->second, number("value") * scale);
    } else if (k.size() > 5 && k.ends_with("_keys") && texture_values.count(k.substr(0, k.size() - 5))) {
        const auto value = texture_values.at(k.substr(0, k.size() - 5));
        const float scale = value == TextureTransformationController::angle ? kDegrees : 1.0f;
        TextureTransformationController& movement = texture_movement();
        // The controller holds its tracks in place, so the keys are assigned into it and replace
        // an earlier list for the same value. The time range is then taken over all five tracks.
        movement.track(value) = *float_keys(scale);
        movement.take_time_range_from_tracks();
    } else {
        fail("unknown statement \"" + k + "\"");
    }
    done();
}

std::unique_ptr<Animation> Parser::run(std::istream& text)
{
    std::string line;
    while (std::getline(text, line)) {
        ++m_line;
        // Cuts at the first "#" wherever it stands, even in the middle of a word. A line left
        // without words is skipped but has been counted.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        m_words.clear();
        m_at = 0;
        for (std::string w; words >> w;)
            m_words.push_back(w);
        if (m_words.empty())
            continue;
        // Reading the keyword through word() moves the cursor to the first argument.
        statement(word("statement"));
    }
    // A description with nodes alone is refused too; fail() then names the last line read.
    if (m_animation->objects().empty())
        fail("no object");
    // Placements get the time range loading gives them (none without tracks).
    for (MeshObject& object : m_animation->objects())
        object.transformation.take_time_range_from_tracks();
    // A member is not moved implicitly on return, and a unique_ptr cannot be copied, so the move
    // is spelled out.
    return std::move(m_animation);
}

}  // namespace

std::unique_ptr<Animation> build_animation(std::istream& description)
{
    return Parser().run(description);
}

}  // namespace kovra::corvel::a3d
