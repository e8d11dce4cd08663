/*
 * Turns a screen's skin path into the push effect it plays. The creating call first settles which
 * path names the effect, reads the type there from the second skin and hands both to the builder,
 * which makes a wave effect, a brush effect or nothing. Nothing is kept here between calls, so
 * each one asks the skins again.
 */
#include "gui/extras/push_screen_effect_factory.h"

#include "base/log/report.h"
#include "corvel/screens/push_screen_effect.h"
#include "corvel/skins/skin.h"
#include "gui/extras/brush_push_screen_effect.h"
#include "gui/extras/wave_push_screen_effect.h"

namespace kovra::game::gui {

namespace {

constexpr const char* effect_type_key = "push_screen_effect_type";

std::string effect_type_at(const std::string& path)
{
    return corvel::Skin::second_instance()->string_value(path, effect_type_key);
}

}  // namespace

std::string push_effect_type_path(const std::string& skin_path)
{
    if (!effect_type_at(skin_path).empty())
        return skin_path;
    // An absent type keeps the screen's own path, where the next lookup finds no effect again,
    // while an empty one gives an empty path. With type "ask" the result is "menu/dialogs/ask".
    corvel::Skin* main_skin = corvel::Skin::instance();
    if (!main_skin || !main_skin->attribute_exist(skin_path, "type"))
        return skin_path;
    const std::string type = main_skin->string_value(skin_path, "type");
    return type.empty() ? std::string() : "menu/dialogs/" + type;
}

std::string brush_push_effect_skin_path(const std::string& skin_path)
{
    // The default is set first because a missing attribute leaves path as it was.
    std::string path = skin_path + "/BrushPushScreenEffect";
    (void)corvel::Skin::second_instance()->try_string_value(skin_path, "BrushPushScreenEffect_skin_path", path);
    return path;
}

std::unique_ptr<corvel::PushScreenEffect> create_push_screen_effect(corvel::BasicScreen* owner,
                                                                    const std::string& skin_path)
{
    const std::string path = push_effect_type_path(skin_path);
    const std::string type = path.empty() ? std::string() : effect_type_at(path);
    // The path passed on is the resolved one, so a dialog type's brush effect also looks for its
    // brush settings from that type's path.
    return make_push_screen_effect(owner, type, path);
}

std::unique_ptr<corvel::PushScreenEffect> make_push_screen_effect(corvel::BasicScreen* owner,
                                                                  const std::string& type,
                                                                  const std::string& skin_path)
{
    if (type == "WavePushScreenEffect")
        return std::make_unique<WavePushScreenEffect>(owner, PushEffectStage::of_screen(owner),
                                                      WaveValues::from_skin());
    if (type == "BrushPushScreenEffect")
        return std::make_unique<BrushPushScreenEffect>(owner, PushEffectStage::of_screen(owner),
                                                       brush_push_effect_skin_path(skin_path));
    if (!type.empty())
        report_expectation("effect_type.empty()");
    return nullptr;
}

}  // namespace kovra::game::gui
