#pragma once
// Task element: find an object whose current presentation carries a title key.

#include "logic/tasks/task_element_base.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {

class TaskElementObjByTitle : public TaskElementBase {
public:
    TaskElementObjByTitle() : TaskElementBase(task_element_obj_by_title) {}
    explicit TaskElementObjByTitle(std::string title_key)
        : TaskElementBase(task_element_obj_by_title), m_title_key(std::move(title_key))
    {
    }

    [[nodiscard]] const std::string& title_key() const { return m_title_key; }

    // Base record, u8 version 0, text title_key.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;
    // "type", then the required "title_key".
    void write_xml(corvel::xml::Node& node) const override;
    void read_xml(const corvel::xml::Node& node, Tulo::XMLEncoding source) override;

private:
    std::string m_title_key;
};

[[nodiscard]] std::shared_ptr<TaskElementObjByTitle> make_task_element_obj_by_title(std::string title_key);
// One new obj_by_title element per key, in order.
[[nodiscard]] std::vector<std::shared_ptr<TaskElementBase>> task_elements_from_titles(
    const std::vector<std::string>& title_keys);

}  // namespace kovra::game::logic
