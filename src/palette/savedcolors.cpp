#include "palette/savedcolors.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

namespace huewick {

// The labels and texts that saved lists share. Filled by one Builder, then only read.
struct SavedColorTable {
    static constexpr std::uint32_t kNoDetail = UINT32_MAX;

    struct Label {
        std::uint32_t id;
        std::uint32_t name;
        std::uint32_t detail; // kNoDetail when the colour has none
        double alpha;
    };

    // Every distinct text. A deque, so that a text stays where it is while more are added: an
    // Entry's views stay valid while a builder still makes lists with the same table.
    std::deque<std::string> texts;
    std::vector<Label> labels;
};

namespace {

// A label as the lookup knows it: alpha by its bits, so that -0 and 0 (which the file writes
// differently) stay two labels.
struct LabelKey {
    std::uint32_t id;
    std::uint32_t name;
    std::uint32_t detail;
    std::uint64_t alphaBits;
    friend bool operator==(const LabelKey&, const LabelKey&) = default;
};

struct LabelKeyHash {
    std::size_t operator()(const LabelKey& k) const noexcept {
        std::size_t h = hashCombine(0, std::size_t(k.id));
        h = hashCombine(h, std::size_t(k.name));
        h = hashCombine(h, std::size_t(k.detail));
        return hashCombine(h, std::size_t(k.alphaBits));
    }
};

// Texts and labels are numbered in 32 bits: far beyond a saved file (at most 1 GiB). The number
// the next one gets, absent when there is none left.
std::optional<std::uint32_t> nextNumber(std::size_t count) {
    if (count >= SavedColorTable::kNoDetail)
        return std::nullopt;
    return static_cast<std::uint32_t>(count);
}

constexpr const char* kTableFull =
    "more than 4294967294 distinct texts or labels in one list of saved colours";

// Looks texts up by view, without making a string of each.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

} // namespace

struct SavedColors::Builder::Lookup {
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> texts;
    std::unordered_map<LabelKey, std::uint32_t, LabelKeyHash> labels;
};

SavedColors::Builder::Builder()
    : m_table(std::make_shared<SavedColorTable>()), m_lookup(std::make_unique<Lookup>()) {}

SavedColors::Builder::~Builder() {
    // The lists made keep the table; the room its labels grew by doubling is given back.
    m_table->labels.shrink_to_fit();
}

Result<SavedColors> SavedColors::Builder::make(const std::vector<NamedColor>& colors) {
    SavedColorTable& table = *m_table;
    const auto textNumber = [&](std::string_view text) -> std::optional<std::uint32_t> {
        if (const auto found = m_lookup->texts.find(text); found != m_lookup->texts.end())
            return found->second;
        const std::optional<std::uint32_t> number = nextNumber(table.texts.size());
        if (!number)
            return std::nullopt;
        table.texts.emplace_back(text);
        m_lookup->texts.emplace(std::string(text), *number);
        return number;
    };
    if (colors.empty())
        return Result<SavedColors>::success({});
    auto body = std::make_shared<Body>();
    body->table = m_table;
    body->rgb.reserve(colors.size());
    body->labels.reserve(colors.size());
    for (const NamedColor& c : colors) {
        const std::optional<std::uint32_t> id = textNumber(c.id);
        const std::optional<std::uint32_t> name = textNumber(c.name);
        const std::optional<std::uint32_t> detail =
            c.detail ? textNumber(*c.detail) : std::optional<std::uint32_t>(SavedColorTable::kNoDetail);
        if (!id || !name || !detail)
            return Result<SavedColors>::failure(kTableFull);
        const LabelKey key{*id, *name, *detail, std::bit_cast<std::uint64_t>(c.color.alpha)};
        const auto [it, added] = m_lookup->labels.try_emplace(key, 0);
        if (added) {
            const std::optional<std::uint32_t> label = nextNumber(table.labels.size());
            if (!label) {
                m_lookup->labels.erase(it);
                return Result<SavedColors>::failure(kTableFull);
            }
            it->second = *label;
            table.labels.push_back({key.id, key.name, key.detail, c.color.alpha});
        }
        body->rgb.push_back({c.color.red, c.color.green, c.color.blue});
        body->labels.push_back(it->second);
    }
    SavedColors list;
    list.m_body = std::move(body);
    return Result<SavedColors>::success(std::move(list));
}

SavedColors::SavedColors(const std::vector<NamedColor>& colors) {
    // A table of its own holds at most three texts and one label per colour, so it could be full
    // only for a list of more than 1.4 billion colours, more than the memory of any machine holds
    // as the vector given here.
    if (!colors.empty())
        if (Result<SavedColors> made = Builder().make(colors))
            *this = std::move(*made.value);
}

NamedColor SavedColors::Entry::named() const {
    return NamedColor{std::string(id), std::string(name), color,
                      detail ? std::optional<std::string>(std::string(*detail)) : std::nullopt};
}

SavedColors::Entry SavedColors::operator[](std::size_t index) const {
    const SavedColorTable& table = *m_body->table;
    const SavedColorTable::Label& label = table.labels[m_body->labels[index]];
    const std::array<double, 3>& rgb = m_body->rgb[index];
    return Entry{table.texts[label.id], table.texts[label.name],
                 RGBAColor::fromStoredChannels(rgb[0], rgb[1], rgb[2], label.alpha),
                 label.detail == SavedColorTable::kNoDetail
                     ? std::nullopt
                     : std::optional<std::string_view>(table.texts[label.detail])};
}

std::vector<NamedColor> SavedColors::toVector(std::size_t count) const {
    std::vector<NamedColor> out;
    out.reserve(std::min(count, size()));
    for (std::size_t i = 0; i < size() && i < count; ++i)
        out.push_back((*this)[i].named());
    return out;
}

namespace {

bool sameEntry(const SavedColors::Entry& a, std::string_view id, std::string_view name,
               const RGBAColor& color, std::optional<std::string_view> detail) {
    return a.id == id && a.name == name && a.color == color && a.detail == detail;
}

} // namespace

bool operator==(const SavedColors& a, const SavedColors& b) {
    if (a.m_body == b.m_body)
        return true;
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const SavedColors::Entry x = a[i];
        const SavedColors::Entry y = b[i];
        if (!sameEntry(x, y.id, y.name, y.color, y.detail))
            return false;
    }
    return true;
}

bool operator==(const SavedColors& a, const std::vector<NamedColor>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const NamedColor& y = b[i];
        if (!sameEntry(a[i], y.id, y.name, y.color,
                       y.detail ? std::optional<std::string_view>(*y.detail) : std::nullopt))
            return false;
    }
    return true;
}

} // namespace huewick
