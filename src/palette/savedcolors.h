#pragma once

#include "palette/namedcolor.h"
#include "palette/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace huewick {

struct SavedColorTable;

// The colours of a saved palette, kept small for lists of a thousand palettes: each colour holds
// its red, green and blue and the number of its label in a table. A label is what recurs from
// colour to colour and from palette to palette (id, name, detail and alpha); the table keeps each
// distinct label, and each distinct text, once. The palettes read from one file share one table.
// Nothing is rounded: every channel reads back as the double it was, to the bit.
//
// A value that does not change once made: its copies (the model's list, the copy a save works
// on, a row's palette) share one body, which a copy does not duplicate.
class SavedColors {
  public:
    // One colour as the list holds it. Its texts point into the list's table and stay valid as
    // long as the list, or a copy of it, lives.
    struct Entry {
        std::string_view id;
        std::string_view name;
        RGBAColor color;
        std::optional<std::string_view> detail;

        // The colour as a record of its own.
        NamedColor named() const;
    };

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using reference = Entry;
        using pointer = void;

        const_iterator() = default;
        Entry operator*() const { return (*m_list)[m_index]; }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

      private:
        friend class SavedColors;
        const_iterator(const SavedColors* list, std::size_t index) : m_list(list), m_index(index) {}
        const SavedColors* m_list = nullptr;
        std::size_t m_index = 0;
    };
    using iterator = const_iterator;
    using value_type = Entry;

    // Makes lists that share one table, so that what recurs across them is kept once (the
    // saved-file reader makes every palette of a file with one builder).
    class Builder {
      public:
        Builder();
        ~Builder();
        Builder(const Builder&) = delete;
        Builder& operator=(const Builder&) = delete;

        // The colours as a list on this builder's table. Fails only when the table would hold
        // more than 2^32 - 1 texts or labels, which they are numbered by (far more than a
        // saved file of at most 1 GiB can name).
        [[nodiscard]] Result<SavedColors> make(const std::vector<NamedColor>& colors);

      private:
        struct Lookup;
        std::shared_ptr<SavedColorTable> m_table;
        std::unique_ptr<Lookup> m_lookup; // finds what the table holds; only while making
    };

    SavedColors() = default;
    // The colours, in order, in a table of their own.
    SavedColors(const std::vector<NamedColor>& colors);
    SavedColors(std::initializer_list<NamedColor> colors) : SavedColors(std::vector<NamedColor>(colors)) {}

    std::size_t size() const { return m_body ? m_body->labels.size() : 0; }
    bool empty() const { return size() == 0; }
    Entry operator[](std::size_t index) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The first `count` colours (all of them by default) as records of their own.
    std::vector<NamedColor> toVector(std::size_t count = SIZE_MAX) const;

    // The same colours in the same order, compared as NamedColor compares them.
    friend bool operator==(const SavedColors& a, const SavedColors& b);
    friend bool operator==(const SavedColors& a, const std::vector<NamedColor>& b);

  private:
    struct Body {
        std::shared_ptr<const SavedColorTable> table;
        std::vector<std::array<double, 3>> rgb; // red, green, blue of each colour
        std::vector<std::uint32_t> labels;      // the table's label of each colour
    };
    std::shared_ptr<const Body> m_body; // none when empty
};

} // namespace huewick
