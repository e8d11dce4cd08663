/*
 * Keeps a registry of factories, searchable by name and by type. A factory enters itself in both
 * tables on construction and leaves them on destruction, so the tables hold plain pointers and own
 * nothing. Lookups return the newest registration, and the throw functions report a failed lookup
 * before raising it. The tables have no locking.
 */
#include "base/objects/abstract_factory.h"

#include "base/log/report.h"

#include <algorithm>
#include <cstdio>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace kovra {

namespace {
// Each name and each class keeps its registrations in order; the last one answers. Tables are
// function-level statics so factories may register from any file's static initialisation.
std::unordered_map<std::string, std::vector<AbstractFactory*>>& name_table()
{
    static std::unordered_map<std::string, std::vector<AbstractFactory*>> table;
    return table;
}

std::unordered_map<std::type_index, std::vector<AbstractFactory*>>& type_table()
{
    static std::unordered_map<std::type_index, std::vector<AbstractFactory*>> table;
    return table;
}

template <class Table, class Key>
void remove_registration(Table& table, const Key& key, AbstractFactory* factory)
{
    const auto it = table.find(key);
    if (it == table.end())
        return;
    auto& stack = it->second;
    // Removes the factory wherever it stands in the list: if A then B registered, destroying B
    // makes A answer again.
    stack.erase(std::remove(stack.begin(), stack.end(), factory), stack.end());
    // No empty list may stay behind, since the lookups call back() on whatever list they find.
    if (stack.empty())
        table.erase(it);
}

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes at the start of the inserted text, so a replacement containing the
    // searched text would loop for ever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
        text.replace(at, from.size(), to);
}
}  // namespace

AbstractFactory::AbstractFactory(const char* name, const std::type_info& type)
    : m_name(name ? name : ""), m_type(&type)
{
    // A factory without a name enters neither table, and the destructor makes the same test.
    if (m_name.empty())
        return;
    // This first use builds the table before a static factory's constructor ends, so the table is
    // destroyed after that factory.
    name_table()[m_name].push_back(this);
    type_table()[std::type_index(type)].push_back(this);
}

AbstractFactory::~AbstractFactory()
{
    if (m_name.empty())
        return;
    remove_registration(name_table(), m_name, this);
    remove_registration(type_table(), std::type_index(*m_type), this);
}

// The exact name wins; only when it is unknown are the long prefixes shortened and the search
// repeated, so "graphics::Pen" can find "g::Pen".
AbstractFactory* AbstractFactory::find(const std::string& name)
{
    auto& table = name_table();
    if (const auto it = table.find(name); it != table.end())
        return it->second.back();
    std::string normalized = name;
    if (!normalize_factory_name(normalized))
        return nullptr;
    const auto it = table.find(normalized);
    return it != table.end() ? it->second.back() : nullptr;
}

AbstractFactory* AbstractFactory::find(const char* name)
{
    return find(std::string(name ? name : ""));
}

const std::string* AbstractFactory::registered_name(const std::type_info& type)
{
    auto& table = type_table();
    const auto it = table.find(std::type_index(type));
    return it != table.end() ? &it->second.back()->name() : nullptr;
}

// Rewrites name in place and tells whether it changed. Matches count anywhere in the text, not
// only at its start: "windows::graphics::Pen" becomes "win::g::Pen".
bool normalize_factory_name(std::string& name)
{
    static const struct {
        const char* from;
        const char* to;
    } rules[] = {
        {"windows::", "win::"},      {"graphics::", "g::"},   {"mathematics::", "math::"},
        {"scene_graph::", "sg::"},   {"direct3d::", "d3d::"},
    };
    const std::string before = name;
    for (const auto& rule : rules)
        replace_all(name, rule.from, rule.to);
    return name != before;
}

void FactoryExc::fill_default_message(char* buffer) const noexcept
{
    // Longer names are cut to fit, so buffer must have room for message_capacity characters.
    std::snprintf(buffer, message_capacity, "Factory<%s> not found", m_name.c_str());
}

void throw_factory_exception(const char* name)
{
    const FactoryExc failure(name ? name : "");
    report_exception(SourceLocation{"AbstractFactory", 291, "kovra::throw_factory_exception"}, failure);
    throw FactoryExc(name ? name : "");
}

void throw_factory_exception(const std::string& name)
{
    const FactoryExc failure(name);
    report_exception(SourceLocation{"AbstractFactory", 296, "kovra::throw_factory_exception"}, failure);
    throw FactoryExc(name);
}

}  // namespace kovra
