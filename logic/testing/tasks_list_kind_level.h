#pragma once
// A started level for the task-list kind tests: static objects made by name and presentation,
// presentations with title keys and keys; and a round trip of a list through an object stream.

#include "base/io/mem_buf.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/material_obj_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game::logic::testing {

struct KindLevel : LevelGame {
    KindLevel() { start(); }

    // Registers the presentation with a title key and keys (replacing what it held).
    PresentationData& presentation_with(const std::string& id, const std::string& title_key,
                                        std::initializer_list<const char*> keys = {})
    {
        PresentationData& p = presentation(id.c_str());
        p.title_key = BasicStrDup<char>(title_key);
        p.keys.clear();
        for (const char* key : keys)
            p.keys.add(key);
        return p;
    }
    // A static object of that name showing the presentation (its data registered under the name,
    // of the given kind); the presentation itself is registered only by presentation_with.
    std::shared_ptr<StaticObj> add(const std::string& name, const std::string& presentation_id,
                                   std::int32_t kind = ObjData::static_kind)
    {
        auto data = std::make_shared<StaticObjData>();
        data->set_presentation(BasicStrDup<char>(name), BasicStrDup<char>(presentation_id));
        data->kind = kind;
        register_data(data);
        auto obj = std::make_shared<StaticObj>();
        obj->set_name(BasicStrDup<char>(name));
        game.add_obj(obj);
        return obj;
    }
    // The (group, element) of every `erase_from_task` posted since the last call.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> erased()
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> result;
        for (const auto& action : creator.posted) {
            if (auto data = action->data<GameActionId::erase_from_task>())
                result.emplace_back(data->group, data->element);
        }
        creator.posted.clear();
        return result;
    }
};

// Writes the object with its type name into a stream and reads it back through its factory.
template <class T>
std::unique_ptr<T> object_round_trip(const T& object)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    out.write_object(&object);
    EXPECT_TRUE(out);
    io::IStream in(&buffer);
    EXPECT_TRUE(in.seekg(0));
    in.read_header();
    std::unique_ptr<T> read(in.read_object<T>());
    EXPECT_TRUE(in);
    return read;
}

}  // namespace kovra::game::logic::testing
