#pragma once
// Small conversions the object tests share: pooled names from plain text, plain text back from
// a list of pooled names, and a key set from a list of keys.

#include "logic/objects_data/presentation_data.h"

#include "base/text/str_dup.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace kovra::game::logic::testing {

inline BasicStrDup<char> pooled(const std::string& text)
{
    return BasicStrDup<char>(text);
}

inline std::vector<std::string> texts(const std::vector<BasicStrDup<char>>& names)
{
    std::vector<std::string> out;
    for (const auto& name : names)
        out.push_back(name.str());
    return out;
}

inline KeysHolder keys_of(std::initializer_list<const char*> keys)
{
    KeysHolder holder;
    for (const char* key : keys)
        holder.add(key);
    return holder;
}

}  // namespace kovra::game::logic::testing
