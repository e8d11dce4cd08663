/*
 * Gives lists of descriptor values deep copies, so that a copied list shares no child with its
 * source.
 */
#include "framework/fonts/data_element.h"

namespace Tulo {

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true)
{
    children.reserve(other.children.size());
    for (const auto& child : other.children)
        children.push_back(child->Copy());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    if (this == &other)
        return *this;
    // The copies are finished before the old children go, so an exception while copying leaves
    // this list as it was, and a source nested inside this list is still alive while it is read.
    std::vector<std::unique_ptr<DataElement>> copies;
    copies.reserve(other.children.size());
    for (const auto& child : other.children)
        copies.push_back(child->Copy());
    children = std::move(copies);
    return *this;
}

}  // namespace Tulo
