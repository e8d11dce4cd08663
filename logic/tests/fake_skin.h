/*
 * Stands in for the skin by answering its queries from maps that the test fills. The adding and
 * setting methods write into the same shared Answers object that is installed, so a value given
 * after construction is there for the next query. Numbers are stored under section and attribute
 * joined by "@".
 */
#pragma once
// Skin answers for tests: image sizes and keys given by the test, installed process-wide for
// the life of the object.

#include "logic/skin_queries.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace kovra::game::logic::testing {

class FakeSkin {
public:
    FakeSkin() { set_skin_queries(m_answers); }
    // Clears the installed queries instead of putting back earlier ones, so only one FakeSkin
    // should be alive at a time.
    ~FakeSkin() { set_skin_queries(nullptr); }
    // A copy would clear the queries on its own destruction, while the first object was still in
    // use.
    FakeSkin(const FakeSkin&) = delete;
    FakeSkin& operator=(const FakeSkin&) = delete;

    void add_image(const std::string& path, int width, int height) { m_answers->images[path] = {width, height}; }
    void add_key(const std::string& path) { m_answers->keys.insert(path); }
    // A number attribute of a section ("menu/game", "tip_restore_time").
    void set_float(const std::string& section, const std::string& attribute, float value)
    {
        // With the names above the key becomes "menu/game@tip_restore_time". Floats and ints live
        // in separate maps, so a number set as an int is not found by float_value().
        m_answers->floats[section + "@" + attribute] = value;
    }
    void set_int(const std::string& section, const std::string& attribute, int value)
    {
        m_answers->ints[section + "@" + attribute] = value;
    }

private:
    struct Answers final : SkinQueries {
        std::optional<math::Dimensions2i> image_size(const std::string& path) override
        {
            const auto it = images.find(path);
            return it == images.end() ? std::nullopt : std::optional(it->second);
        }
        // An image counts as an existing path without add_key(); numbers do not make their section
        // exist.
        bool exists(const std::string& path) override { return keys.contains(path) || images.contains(path); }
        std::optional<float> float_value(const std::string& section, const std::string& attribute) override
        {
            return find(floats, section + "@" + attribute);
        }
        std::optional<int> int_value(const std::string& section, const std::string& attribute) override
        {
            return find(ints, section + "@" + attribute);
        }
        template <class T>
        static std::optional<T> find(const std::map<std::string, T>& values, const std::string& key)
        {
            const auto it = values.find(key);
            // A missing key gives no value rather than zero, so a stored 0 stays distinct from one
            // never set.
            return it == values.end() ? std::nullopt : std::optional<T>(it->second);
        }
        std::map<std::string, math::Dimensions2i> images;
        std::set<std::string> keys;
        std::map<std::string, float> floats;
        std::map<std::string, int> ints;
    };
    std::shared_ptr<Answers> m_answers = std::make_shared<Answers>();
};

}  // namespace kovra::game::logic::testing
