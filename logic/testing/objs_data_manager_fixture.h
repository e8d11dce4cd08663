#pragma once
// The small object files beside the tests, and a registry filled from "Static.xml" the way the
// object data reader fills it (every presentation read is registered by id).

#include "base/xml/xml_attributes_reader.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/static_obj_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kovra::game::logic::testing {

inline std::string objects_fixture_path(const std::string& name)
{
    return (std::filesystem::path(KOVRA_SOURCE_DIR) / "logic" / "testing" / "data" / "objects" / name).string();
}

inline ObjsDataManager static_objects_fixture()
{
    corvel::XmlAttributesReader table;
    EXPECT_TRUE(table.load(objects_fixture_path("Static.xml")));
    ObjsDataManager manager;
    auto& data = *manager.data();
    const ReadPresentationFunc register_presentation = [&data](const corvel::XmlAttributesReader& reader,
                                                               const std::string& key) {
        auto presentation = std::make_shared<PresentationData>();
        if (!presentation->read_xml(reader, key))
            return BasicStrDup<char>();
        data.presentations[presentation->id] = presentation;
        return presentation->id;
    };
    for (int n = 0; table.exists("obj" + std::to_string(n) + "/name/@value"); ++n) {
        auto obj = std::make_shared<StaticObjData>();
        obj->read_xml(table, "obj" + std::to_string(n), register_presentation);
        data.objs[obj->name] = obj;
    }
    return manager;
}

}  // namespace kovra::game::logic::testing
