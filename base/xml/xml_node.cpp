/*
 * Reads numbers out of attribute text, finds and replaces attributes by name, grows and tears down
 * the shared tree, and cuts paths into step names.
 */
#include "base/xml/xml_node.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace kovra::corvel::xml {

int Attribute::int_value() const
{
    std::size_t i = 0;
    while (i < m_value.size() && (m_value[i] == u' ' || (m_value[i] >= u'\t' && m_value[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < m_value.size() && (m_value[i] == u'+' || m_value[i] == u'-'))
        negative = m_value[i++] == u'-';
    long long number = 0;
    for (; i < m_value.size() && m_value[i] >= u'0' && m_value[i] <= u'9'; ++i) {
        number = number * 10 + (m_value[i] - u'0');
        // INT_MAX + 1 is let through so that "-2147483648" gives exactly INT_MIN, while
        // "2147483648" is cut to INT_MAX. Stopping here also keeps long digit strings from
        // overflowing number.
        if (number > static_cast<long long>(INT_MAX) + 1)
            break;  // saturates below
    }
    if (negative)
        number = -number;
    if (number > INT_MAX)
        return INT_MAX;
    if (number < INT_MIN)
        return INT_MIN;
    return static_cast<int>(number);
}

Node::~Node()
{
    std::vector<NodePtr> pending = std::move(m_children);
    while (!pending.empty()) {
        NodePtr node = std::move(pending.back());
        pending.pop_back();
        // Its children move to pending before the node dies, so its own destructor finds nothing
        // to descend into.
        if (node.use_count() == 1)  // held elsewhere too: that holder keeps the subtree
            std::move(node->m_children.begin(), node->m_children.end(), std::back_inserter(pending));
    }
}

void Node::set_attribute(Attribute attribute)
{
    // Set elements cannot be changed in place, and insert alone would keep the old attribute.
    const auto found = m_attributes.find(std::string_view(attribute.name()));
    if (found != m_attributes.end())
        m_attributes.erase(found);
    m_attributes.insert(std::move(attribute));
}

const Attribute* Node::find_attribute(std::string_view name) const
{
    const auto found = m_attributes.find(name);
    return found == m_attributes.end() ? nullptr : &*found;
}

NodePtr add_child(Node& parent, std::string name)
{
    auto child = std::make_shared<Node>(std::move(name));
    parent.children().push_back(child);
    return child;
}

std::vector<std::string> split_steps(std::string_view path)
{
    // Starts with one step, so an empty path gives one empty step, not none.
    std::vector<std::string> steps(1);
    for (const char c : path) {
        if (c == '/' || c == '\\')
            steps.emplace_back();
        else
            steps.back() += c;
    }
    return steps;
}

}  // namespace kovra::corvel::xml
