/*
 * Keeps the one quest collection of the process in a function-local static and fills it when init
 * is first called. The structure is read before the texts, because texts go only into quests
 * already present. After that, init merely looks up a sub-quest of the main quest, and collection
 * gives direct access to the same data.
 */
#include "corvel/quests/quests_init.h"

#include "corvel/quests/quests.h"
#include "corvel/quests/quests_file.h"
#include "corvel/skins/path_manager.h"
#include "corvel/skins/skin.h"

#include "base/config/config_value.h"
#include "base/log/log.h"
#include "base/files/pak_interface.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"

namespace kovra::corvel::quests {

namespace {

const ConfigValueReadOnly<std::string> quests_levels_dir("levels/@dir", "data/logic/levels");

struct QuestsState {
    Quests quests;
    bool initialised = false;
    Quest* main_quest = nullptr;
};

QuestsState& quests_state()
{
    static QuestsState instance;
    return instance;
}

void read_quests_once(QuestsState& s)
{
    const std::string path = quests_levels_dir.value() + "/dialogs.xml";
    const std::string local = PathManager::resource_local_path(path);
    const std::string& file = pak_interface().file_exists(local.c_str()) ? local : path;
    if (!read_quests_xml(file, s.quests))
        error_log << "The quests file \"" << file << "\" cannot be read or has no quests" << std::endl;
    s.main_quest = s.quests.find_quest("q");
    const bool g_q = s.main_quest != nullptr;
    KOVRA_EXPECT(g_q);
    read_quest_texts(Skin::texts_path(), "menu/dialogs", s.quests);
    // Set whatever the two reads returned, so a missing file is not tried again at each call.
    s.initialised = true;
}

}  // namespace

Quests& collection()
{
    return quests_state().quests;
}

SubQuest* init(const std::string& sub_quest_name)
{
    QuestsState& s = quests_state();
    if (!s.initialised) {
        ProfileScope scope("quests::init");
        read_quests_once(s);
    }
    return s.main_quest ? s.main_quest->find_sub_quest(sub_quest_name) : nullptr;
}

bool initialised()
{
    return quests_state().initialised;
}

void reset_for_tests()
{
    QuestsState& s = quests_state();
    s.quests.clear();
    s.initialised = false;
    // Pointed into the collection just cleared, so it must not outlive it.
    s.main_quest = nullptr;
}

}  // namespace kovra::corvel::quests
