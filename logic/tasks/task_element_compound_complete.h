#pragma once
// Task element: complete a compound object so that it shows a given presentation.

#include "base/text/str_dup.h"
#include "logic/tasks/task_element_base.h"

namespace kovra::game::logic {

class TaskElementCompoundComplete : public TaskElementBase {
public:
    TaskElementCompoundComplete() : TaskElementBase(task_element_compound_complete) {}

    [[nodiscard]] BasicStrDup<char> presentation_data_id() const { return m_presentation_data_id; }
    void set_presentation_data_id(BasicStrDup<char> id) { m_presentation_data_id = id; }

    // Base record, u8 version 0, text presentation_data_id (length 0 when empty).
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;
    // "type", then the required "presentation_data_id".
    void write_xml(corvel::xml::Node& node) const override;
    void read_xml(const corvel::xml::Node& node, Tulo::XMLEncoding source) override;

private:
    BasicStrDup<char> m_presentation_data_id;
};

}  // namespace kovra::game::logic
