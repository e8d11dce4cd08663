#pragma once
// A tree of shared XML nodes as the library's XML reader builds it: a node has an 8-bit
// name, a wide text value, attributes ordered by name (one per name) and child nodes in
// document order.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::corvel::xml {

class Attribute {
public:
    Attribute(std::string name, std::u16string value) : m_name(std::move(name)), m_value(std::move(value)) {}

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] const std::u16string& value() const { return m_value; }
    [[nodiscard]] const char16_t* c_str() const { return m_value.c_str(); }
    // The leading number of the value as the C library's wide-to-int reads it: leading blanks
    // and a sign allowed, reading stops at the first non-digit, no number gives 0.
    [[nodiscard]] int int_value() const;

private:
    std::string m_name;
    std::u16string m_value;
};

struct AttributeLess {
    using is_transparent = void;
    bool operator()(const Attribute& a, const Attribute& b) const { return a.name() < b.name(); }
    bool operator()(const Attribute& a, std::string_view b) const { return a.name() < b; }
    bool operator()(std::string_view a, const Attribute& b) const { return a < b.name(); }
};

class Node;
using NodePtr = std::shared_ptr<Node>;

class Node {
public:
    explicit Node(std::string name) : m_name(std::move(name)) {}
    // Takes the children it alone owns apart one node at a time, so that a deep tree is
    // destroyed without a call per level.
    ~Node();
    Node(const Node&) = default;
    Node(Node&&) = default;
    Node& operator=(const Node&) = default;
    Node& operator=(Node&&) = default;

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] const std::u16string& value() const { return m_value; }
    void set_value(std::u16string value) { m_value = std::move(value); }

    [[nodiscard]] const std::set<Attribute, AttributeLess>& attributes() const { return m_attributes; }
    // Adds the attribute unless the node has one of that name already (that one stays); true
    // when added.
    bool add_attribute(Attribute attribute) { return m_attributes.insert(std::move(attribute)).second; }
    // Adds the attribute, replacing one of that name.
    void set_attribute(Attribute attribute);
    // Null when the node has no attribute of that name.
    [[nodiscard]] const Attribute* find_attribute(std::string_view name) const;

    [[nodiscard]] std::vector<NodePtr>& children() { return m_children; }
    [[nodiscard]] const std::vector<NodePtr>& children() const { return m_children; }

private:
    std::string m_name;
    std::u16string m_value;
    std::set<Attribute, AttributeLess> m_attributes;
    std::vector<NodePtr> m_children;
};

// A new node with that name appended to the parent's children.
NodePtr add_child(Node& parent, std::string name);

// The steps of a path, "\" taken as "/": "a/b" -> a, b; "/a" -> "", a; "a/" -> a, "".
[[nodiscard]] std::vector<std::string> split_steps(std::string_view path);

}  // namespace kovra::corvel::xml
