/*
 * Runs a demo level's game and draws it with neither play screen nor window. The constructor lays
 * out the working folder, loads lighting and object data, and starts the game with a creator whose
 * callbacks lead back into the scene, so objects the game adds come back as renderers in the
 * scene's list. From then on update moves the game's play time forward, and draw hands the
 * renderers the play time gained since the previous frame. Lighting hears from the game over the
 * action bus and asks the scene for each object's light frame.
 */
#include "gui/tools/level_scene.h"

#include "gui/tools/demo_level_folder.h"

#include "base/config/config_store.h"
#include "base/exception.h"
#include "base/xml/xml_attributes_reader.h"
#include "framework/image/graphics.h"
#include "corvel/skins/animation_data.h"
#include "gui/lib/image_cache.h"
#include "gui/view/images_cache_worker.h"
#include "gui/view/rain_presentation.h"
#include "gui/view/obj_drawer_support.h"
#include "gui/view/obj_renderer.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/game/game.h"
#include "logic/game/game_creator.h"
#include "logic/game/mission.h"
#include "logic/level/level_marking.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/testing/game_fixture.h"
#include "platform/random.h"



namespace kovra::game::gui::demo {

namespace fs = std::filesystem;

// Both folders are compile-time macros, so a caller whose data lies elsewhere overwrites them;
// level, seed and the switches keep the struct's own defaults.
LevelSceneOptions default_level_scene_options()
{
    LevelSceneOptions options;
    options.source_data = KOVRA_SOURCE_DATA_DIR;
    options.built_data = KOVRA_BUILT_DATA_DIR;
    return options;
}

namespace {

// What the play screen would hand the level's game: renderers for new objects, their shapes,
// the images' natural sizes, the bus.
class SceneCreator final : public logic::GameCreator {
public:
    SceneCreator(LevelScene& scene, logic::GamePacketSender& bus, core::ObjsDataReader& reader, std::string path)
        : m_scene(scene), m_bus(bus), m_reader(reader), m_path(std::move(path)),
          m_manager(std::make_shared<logic::ObjsDataManager>(reader.data()))
    {
    }

    std::shared_ptr<logic::Mission> new_mission() override { return std::make_shared<logic::Mission>(); }
    logic::GameCallbacks::ObjAdded obj_added_func() override
    {
        // An object that has already expired, or that is not a MaterialObj, casts to null and gets
        // no renderer.
        return [this](const std::weak_ptr<logic::Obj>& obj) {
            if (auto material = std::dynamic_pointer_cast<logic::MaterialObj>(obj.lock()))
                m_scene.add_renderer(std::make_shared<ObjRenderer>(&m_scene, material));
        };
    }
    logic::GameCallbacks::ObjRenderer obj_renderer_func() override { return nullptr; }
    logic::GameCallbacks::ObjRemoved obj_removed_func() override { return nullptr; }
    logic::GamePacketSender* action_bus() override { return &m_bus; }
    logic::GameCallbacks::CursorPosition cursor_position_func() override { return nullptr; }
    logic::GameCallbacks::ObjShape obj_shape_func() override
    {
        // The lookup's shared_ptr is a temporary, so the raw pointer counts on the renderer list
        // still owning the renderer. An object without a renderer, or with one of another kind,
        // has a null shape.
        return [this](const logic::MaterialObj& obj) -> std::shared_ptr<logic::Shape> {
            auto* renderer = dynamic_cast<ObjRenderer*>(m_scene.renderer_obj(obj).get());
            return renderer ? renderer->shape() : nullptr;
        };
    }
    logic::GameCallbacks::ImageParams image_params_func() override
    {
        // The array holds width, height, pivot x and pivot y in that order. It starts from the
        // defaults, which stand when the name has no presentation data, and is then split into
        // size (0, 1) and pivot (2, 3).
        return [this](const std::string& name) {
            std::array<float, 4> rect{logic::PositionDrawingParams::default_size.x(),
                                      logic::PositionDrawingParams::default_size.y(),
                                      logic::PositionDrawingParams::default_pivot.x(),
                                      logic::PositionDrawingParams::default_pivot.y()};
            if (const auto data = m_manager->presentation_data(BasicStrDup<char>(name)))
                (void)obj_drawer::get_presentation_image_rect(*data, m_scene.obj_visuals_cache().images(), rect);
            return logic::ObjDrawingImageParams({rect[0], rect[1]}, {rect[2], rect[3]});
        };
    }
    logic::GameCallbacks::RegisterDynObjData register_dyn_obj_data_func() override
    {
        return [this](const std::string& level, const std::string& element) {
            return m_reader.register_dyn_obj_data(level, element);
        };
    }
    logic::GameCallbacks::RegisterStatePresentation register_state_presentation_func() override
    {
        return [this](const std::string& obj, const std::string& level, const std::string& element) {
            return m_reader.register_state_presentation(obj, level, element);
        };
    }
    std::shared_ptr<logic::ObjsDataManager> objs_data_manager() override { return m_manager; }
    logic::CampaignProgressData* campaign_data() override { return &m_campaign; }
    std::string level_path() override { return m_path; }

private:
    LevelScene& m_scene;
    logic::GamePacketSender& m_bus;
    core::ObjsDataReader& m_reader;
    std::string m_path;
    std::shared_ptr<logic::ObjsDataManager> m_manager;
    logic::testing::FakeCampaignData m_campaign;  // a player with no items
};

}  // namespace

// Members are destroyed in reverse order: lighting first, then the game, then the creator, reader
// and bus it was started with, and the folder last. Keep the creator above the game, because the
// callbacks it hands out capture its own address.
struct LevelScene::Impl {
    std::unique_ptr<DemoLevelFolder> folder;
    logic::GamePacketSender bus;
    core::ObjsDataReader reader;
    std::unique_ptr<SceneCreator> creator;
    logic::Game game;
    std::unique_ptr<Lighting> lighting;  // made in the working folder, where its pictures are
};

LevelScene::LevelScene(const LevelSceneOptions& options, Tulo::DDInterface* display)
    : m_options(options), m_display(display), m_impl(std::make_unique<Impl>())
{
    Impl& impl = *m_impl;
    // Has to come first: the level path is taken from this folder, and the lighting picture is
    // named further down by a relative path.
    impl.folder = std::make_unique<DemoLevelFolder>(options.source_data, options.built_data, options.level,
                                                   options.play_mode);
    const std::string level_path = impl.folder->level_path();

    // The bus is set up before the game starts, since a handler subscribed later would miss
    // whatever is sent during the start. The lighting is made before its handlers, which
    // dereference it unchecked.
    logic::answer_sender_requests(impl.bus);
    impl.lighting = std::make_unique<Lighting>(*this);
    // As the play desktop does: the lighting hears of the level's objects and of switched lights.
    impl.bus.subscribe(logic::GameActionId::level_objs_created,
                       [&impl](logic::GameAction&) { impl.lighting->on_init_game_objs(); });
    impl.bus.subscribe(logic::GameActionId::light_source_change, [&impl](logic::GameAction& action) {
        // An action without this payload is ignored.
        if (auto data = action.data<logic::GameActionId::light_source_change>())
            impl.lighting->on_light_source_changed(data->obj);
    });
    // A file name "night.png" becomes "data/gui/Lightings/night.png"; an empty one is passed on as
    // an empty path, not as the bare folder.
    const std::string darkening =
        corvel::XmlAttributesReader(level_path + ".xml").value("level/darkening/@file_name");
    impl.lighting->load_level_lighting(darkening.empty() ? std::string() : "data/gui/Lightings/" + darkening);
    // Object data is read before the creator is made, because the creator builds its data manager
    // from the reader's data in its constructor.
    impl.reader.read_common_objs(false);
    impl.reader.read_objs_files(logic::LevelMarking::level_data_files(level_path));
    m_visuals.set_objs_data_reader(&impl.reader);
    impl.creator = std::make_unique<SceneCreator>(*this, impl.bus, impl.reader, level_path);
    // Seeded right before the start, so random numbers drawn by the loading steps cannot shift the
    // level's sequence.
    platform::srand(options.seed);  // the same objects in the same places at every run
    // The creator's callbacks call into this half-built scene, which works because all members are
    // constructed before the constructor's body runs.
    impl.game.start(*impl.creator);
    // Makes the first drawn frame count from the end of the start.
    m_drawn_play_time = impl.game.play_time();
}

LevelScene::~LevelScene()
{
    // Renderers hold a raw pointer to this scene, so the list lets go of them while the game and
    // the visuals cache still exist.
    m_renderers.clear();
}

const fs::path& LevelScene::folder() const { return m_impl->folder->folder(); }

void LevelScene::build_caches()
{
    // Blocks until the thread has ended, so the caller cannot touch the renderers meanwhile.
    // Renderers added after this call are not covered by it.
    ImagesCacheWorker worker(m_renderers.renderers());
    worker.start();
    worker.join();
}

void LevelScene::update(float dt) { m_impl->game.update(dt); }

void LevelScene::draw(Tulo::Graphics& g)
{
    logic::Game& game = m_impl->game;
    // With play time 2.5 at the last frame and 2.75 now, dt is 0.25. Several updates before one
    // draw add up, and a second draw at the same play time passes 0.
    const float dt = game.play_time() - m_drawn_play_time;
    FrameState state;
    state.paused = game.is_paused();
    state.editor_mode = game.editor_mode() != 0;
    // Held as a shared_ptr until the function ends, so the raw pointer in the state stays valid
    // while the frame is drawn; null when no object has its own window.
    const std::shared_ptr<logic::MaterialObj> window_obj = game.dyn_obj_in_separate_window().lock();
    state.dyn_obj_in_separate_window = window_obj.get();
    // The same size is written in dimensions() and draw_level_frame; change them together.
    state.width = 1024;
    state.height = 768;
    FrameHooks hooks;
    // With lighting off the hook stays unset, though the lighting is still loaded and still
    // follows the bus.
    if (m_options.lighting)
        hooks.draw_lighting = [this](Tulo::Graphics& graphics) { m_impl->lighting->draw(&graphics); };
    m_renderers.draw_frame(g, dt, state, hooks);
    m_drawn_play_time = game.play_time();
}

logic::Game* LevelScene::game() const { return &m_impl->game; }

Lighting* LevelScene::lighting() { return m_impl->lighting.get(); }

std::shared_ptr<PresentationRain> LevelScene::make_rain(const std::shared_ptr<Tulo::Image>& mask,
                                                        math::Point2<float> position,
                                                        const logic::PresentationData& data)
{
    // The rain is not added to the lighting here; that takes a separate add_darkening call.
    return std::make_shared<RainPresentation>(mask, position, data.rain_data);
}

void LevelScene::add_darkening(const std::weak_ptr<PresentationRain>& rain)
{
    add_rain_darkening(*m_impl->lighting, rain);
}

std::optional<LightingHost::LightFrame> LevelScene::light_frame(const logic::MaterialObj& obj) const
{
    // No value means the object has no ObjRenderer, and so no animation frame or factor to light
    // it by.
    const auto* renderer = dynamic_cast<const ObjRenderer*>(m_renderers.renderer_obj(obj).get());
    if (!renderer)
        return std::nullopt;
    return LightFrame{renderer->light_animation_index(), renderer->lighting_factor()};
}

void LevelScene::add_renderer(const std::shared_ptr<BasicGameRenderer>& renderer) { m_renderers.add_renderer(renderer); }

std::shared_ptr<BasicGameRenderer> LevelScene::renderer_obj(const logic::MaterialObj& obj) const
{
    return m_renderers.renderer_obj(obj);
}

void draw_level_frame(LevelScene& scene, Tulo::Graphics& g)
{
    // draw itself does not clear the target, so without this fill a reused image could show the
    // previous frame through uncovered areas.
    g.SetColor(Tulo::Color(0, 0, 0));
    g.FillRect(0, 0, 1024, 768);
    scene.draw(g);
}

}  // namespace kovra::game::gui::demo
