#pragma once
// The values of the font descriptor language: a word, or a parenthesised list of values nested
// freely. A whole command is a list whose first child is the command word.

#include <memory>
#include <string>
#include <vector>

namespace Tulo {

class DataElement {
public:
    explicit DataElement(bool holdsList) : holdsList(holdsList) {}
    virtual ~DataElement() = default;
    // A deep copy.
    [[nodiscard]] virtual std::unique_ptr<DataElement> Copy() const = 0;

    const bool holdsList;
};

// One word as the tokeniser built it: quote characters kept, escape backslashes removed.
class SingleDataElementW final : public DataElement {
public:
    SingleDataElementW() : DataElement(false) {}
    explicit SingleDataElementW(std::u16string text) : DataElement(false), text(std::move(text)) {}
    [[nodiscard]] std::unique_ptr<DataElement> Copy() const override { return std::make_unique<SingleDataElementW>(text); }

    std::u16string text;
};

class ListDataElement final : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    [[nodiscard]] std::unique_ptr<DataElement> Copy() const override { return std::make_unique<ListDataElement>(*this); }

    std::vector<std::unique_ptr<DataElement>> children;  // in source order
};

}  // namespace Tulo
