// The reading rules every element reader of the device-description model
// follows, in one place:
//
// - an attribute counts only when the element carries exactly that name; an
//   absent attribute leaves the field at its constructor default, a present one
//   always overwrites it;
// - strings are copied verbatim (into the root's text store);
// - numbers follow the integer text rule; an empty, unreadable or overflowing
//   text gives the row's fallback, and the value is stored into the field's
//   width by truncation (a word keeps the low 16 bits, a byte the low 8);
// - a Boolean is true exactly when the trimmed, upper-cased text is "TRUE";
// - single children are found by exact name (the first one counts);
// - lists walk all children in document order, read each child of the item's
//   name into a new item, and stop at the first item whose reader fails;
// - a failing child either stops and fails its parent (Propagate) or is
//   ignored (Ignore), as each element's table says.
//
// Readers are written as a short chain that reads like the element's table:
//
//     TElement e(node, r);
//     e.Text("ID", ID).Number("ModuleIdentNumber", ModuleIdentNumber, 1);
//     return e.Attributes_Read()
//         && e.Required("ModuleInfo", ModuleInfo, &TModuleInfo::Read_ModuleInfo)
//         && e.Optional("SubslotList", SubslotList, &TSubslotList::Read_SubslotList);
//
// This header is for the readers of the model only; consumers of the model do
// not need it.
#pragma once

#include "core/gsdml/gsdml_types.h"
#include "core/shell/text_rules.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace cfq::gsdml {

// What a failing child does to its parent.
enum class On_Failure { Propagate, Ignore };

// The state of one decode: why the reading failed, as the path of elements
// from the application process (or the profile body) down to the element that
// failed, for example "ApplicationProcess/ModuleList/ModuleItem[3]/ModuleInfo: no Name".
class TReader {
public:
    explicit TReader(TText_Store& store) : store_(store) {}

    // A copy of `text` in the root's text store.
    TText Keep(std::string_view text) { return store_.Keep(text); }

    // Records why the current element fails; returns false.
    bool Fail(std::string why);
    // A failure passed through the element `segment` on its way up; returns false.
    bool Through(std::string_view segment);
    // Same for the `index`-th (1-based) item of a list.
    bool Through(std::string_view item_name, std::size_t index);
    // A failure that the parent ignores leaves no reason behind.
    void Forget();
    // "path: why", or only "why" when the failing element is the outermost one;
    // empty when nothing failed.
    std::string Reason() const;

private:
    TText_Store& store_;
    std::string why_;
    std::vector<std::string> segments_;  // innermost first
};

// Member reader of a model class: one element in, success out.
template <class T>
using Reader_Of = bool (T::*)(const pugi::xml_node&, TReader&);

namespace detail {

// New item at the end of a list of plain items, of kind-tagged items, or of
// kind-tagged owned items (used where an item type contains itself).
template <class T>
T& Append(std::vector<T>& list)
{
    return list.emplace_back();
}
template <class T, class... Ts>
T& Append(std::vector<std::variant<Ts...>>& list)
{
    return std::get<T>(list.emplace_back(std::in_place_type<T>));
}
template <class T, class... Ts>
T& Append(std::vector<std::variant<std::unique_ptr<Ts>...>>& list)
{
    return *std::get<std::unique_ptr<T>>(list.emplace_back(std::make_unique<T>()));
}

}  // namespace detail

// One kind of list item: its element name, the list it goes to, its reader.
template <class List, class T>
struct Item_Rule {
    const char* name;
    List* list;
    Reader_Of<T> read;
    std::size_t count = 0;
};

// Items named `name` are read by `read` and appended to `list`.
template <class List, class T>
Item_Rule<List, T> Each(const char* name, List& list, Reader_Of<T> read)
{
    return Item_Rule<List, T>{name, &list, read};
}

// One element being read: its attributes, then its children.
class TElement {
public:
    TElement(const pugi::xml_node& node, TReader& reader) : node_(node), reader_(reader) {}

    const pugi::xml_node& node() const { return node_; }
    TReader& reader() const { return reader_; }

    // ---- attribute phase -------------------------------------------------

    // String, copied verbatim.
    template <std::size_t N>
    TElement& Text(const char (&name)[N], TText& field)
    {
        if (const char* value = Find(name, N - 1)) field = reader_.Keep(value);
        return *this;
    }

    // Number by the integer text rule; `fallback` for an unreadable text; the
    // value is truncated to the width of the field.
    template <std::size_t N, class T>
    TElement& Number(const char (&name)[N], T& field, std::int32_t fallback = 0)
    {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
        if (const char* value = Find(name, N - 1))
            field = static_cast<T>(static_cast<std::uint32_t>(Int_Value(value).value_or(fallback)));
        return *this;
    }

    // Number that must be readable: any other text fails the attribute phase.
    template <std::size_t N, class T>
    TElement& Strict(const char (&name)[N], T& field)
    {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
        if (const char* value = Find(name, N - 1)) {
            if (const auto number = Int_Value(value))
                field = static_cast<T>(static_cast<std::uint32_t>(*number));
            else
                Fail_Attribute(name, value);
        }
        return *this;
    }

    // Boolean: true exactly for the text "TRUE", trimmed and in any case.
    template <std::size_t N>
    TElement& Flag(const char (&name)[N], bool& field)
    {
        if (const char* value = Find(name, N - 1)) field = Flag_Value(value);
        return *this;
    }

    // Floating-point number (point or comma as the decimal separator); 0 when unreadable.
    template <std::size_t N>
    TElement& Real(const char (&name)[N], float& field)
    {
        if (const char* value = Find(name, N - 1)) field = Real_Value(value);
        return *this;
    }

    // True when every attribute was read; the children may then be read.
    bool Attributes_Read() const { return attributes_ok_; }

    // ---- children --------------------------------------------------------

    // The first child named exactly `name`, or a null node. The children are
    // listed once, at the first request, so that an element whose table asks
    // for several children walks them once.
    pugi::xml_node Child(const char* name)
    {
        if (child_count_ < 0) List_Children();
        for (int i = 0; i < child_count_; ++i)
            if (Same_Name(children_[i].name, name)) return children_[i].node;
        if (child_overflow_) return node_.child(name);
        return {};
    }

    // The attribute `attribute` of the first child `child`, when both exist.
    TElement& Child_Text(const char* child, const char* attribute, TText& field)
    {
        if (const auto c = Child(child))
            if (const auto a = c.attribute(attribute)) field = reader_.Keep(a.value());
        return *this;
    }

    // The same, with the child required: absent, the element fails.
    bool Required_Child_Text(const char* child, const char* attribute, TText& field)
    {
        const auto c = Child(child);
        if (!c) return reader_.Fail(std::string("no ") + child);
        if (const auto a = c.attribute(attribute)) field = reader_.Keep(a.value());
        return true;
    }

    // Required child read into the object the constructor made: absent, the
    // element fails; a failing reader fails the element unless ignored.
    template <class T>
    bool Required(const char* name, T& object, Reader_Of<std::type_identity_t<T>> read,
                  On_Failure on = On_Failure::Propagate)
    {
        const auto c = Child(name);
        if (!c) return reader_.Fail(std::string("no ") + name);
        return Outcome((object.*read)(c, reader_), name, on);
    }

    // Optional child read into the object the constructor made: absent, the
    // object keeps its defaults.
    template <class T>
    bool Existing(const char* name, T& object, Reader_Of<std::type_identity_t<T>> read,
                  On_Failure on = On_Failure::Propagate)
    {
        const auto c = Child(name);
        if (!c) return true;
        return Outcome((object.*read)(c, reader_), name, on);
    }

    // Optional child whose object is created only when the child is present.
    template <class T>
    bool Optional(const char* name, std::unique_ptr<T>& ref, Reader_Of<std::type_identity_t<T>> read,
                  On_Failure on = On_Failure::Propagate)
    {
        const auto c = Child(name);
        if (!c) return true;
        ref = std::make_unique<T>();
        return Outcome(((*ref).*read)(c, reader_), name, on);
    }

    // One walk over the children in document order: each child whose name
    // matches a rule becomes a new item of that rule's list; the first failing
    // item is discarded and fails the walk.
    template <class... Rules>
    bool Walk(Rules... rules)
    {
        if constexpr (sizeof...(Rules) == 1) (Reserve(*rules.list), ...);
        if (child_count_ >= 0 && !child_overflow_) {
            // Listed already: the same walk over the list.
            for (int i = 0; i < child_count_; ++i) {
                bool ok = true;
                const bool matched = (Try_Item(children_[i].node, children_[i].name, rules, ok) || ...);
                (void)matched;
                if (!ok) return false;
            }
            return true;
        }
        for (auto c = node_.first_child();; c = c.next_sibling()) {
            // A child that is not an element has an empty name and matches no
            // rule; only such a child is asked whether it ends the list.
            const char* name = c.name();
            if (name[0] == '\0' && !c) break;
            bool ok = true;
            const bool matched = (Try_Item(c, name, rules, ok) || ...);
            (void)matched;
            if (!ok) return false;
        }
        return true;
    }

    // Walk over the children of the first child `list_name` (absent: nothing to
    // read, success).
    template <class... Rules>
    bool Walk_Child(const char* list_name, Rules... rules)
    {
        const auto c = Child(list_name);
        if (!c) return true;
        if (TElement(c, reader_).Walk(rules...)) return true;
        return reader_.Through(list_name);
    }

private:
    bool Outcome(bool ok, const char* name, On_Failure on)
    {
        if (ok) return true;
        if (on == On_Failure::Ignore) {
            reader_.Forget();
            return true;
        }
        return reader_.Through(name);
    }

    // Exact, case-sensitive comparison of two element names; inline because a
    // list walk compares every child.
    static bool Same_Name(const char* a, const char* b)
    {
        while (*a == *b) {
            if (*a == '\0') return true;
            ++a;
            ++b;
        }
        return false;
    }

    // Room for every child (nearly all are elements), so that a long list grows once.
    template <class List>
    void Reserve(List& list) const
    {
        std::size_t n = 0;
        if (child_count_ >= 0 && !child_overflow_)
            n = static_cast<std::size_t>(child_count_);
        else
            for (auto c = node_.first_child(); c; c = c.next_sibling()) ++n;
        list.reserve(list.size() + n);
    }

    template <class List, class T>
    bool Try_Item(const pugi::xml_node& c, const char* name, Item_Rule<List, T>& rule, bool& ok)
    {
        if (!Same_Name(name, rule.name)) return false;
        ++rule.count;
        T& item = detail::Append<T>(*rule.list);
        if (!(item.*rule.read)(c, reader_)) {
            rule.list->pop_back();
            reader_.Through(rule.name, rule.count);
            ok = false;
        }
        return true;
    }

    void Fail_Attribute(const char* name, const char* text);
    static float Real_Value(const char* text);

    // The integer text rule, with the usual text (one to nine decimal digits
    // and nothing else) read on the spot.
    static std::optional<std::int32_t> Int_Value(const char* text)
    {
        std::int32_t value = 0;
        int n = 0;
        for (; n < 9; ++n) {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(text[n])) - '0';
            if (digit > 9) break;
            value = value * 10 + static_cast<std::int32_t>(digit);
        }
        if (n > 0 && text[n] == '\0') return value;
        return Parse_Int_Text(text);
    }

    // The Boolean rule, with the usual texts "true" and "false" told on the spot.
    static bool Flag_Value(const char* text)
    {
        if (text[0] == 't' && text[1] == 'r' && text[2] == 'u' && text[3] == 'e' && text[4] == '\0') return true;
        if (text[0] == 'f' && text[1] == 'a' && text[2] == 'l' && text[3] == 's' && text[4] == 'e' && text[5] == '\0')
            return false;
        return Is_True_Text(text);
    }

    // The value of the attribute named exactly `name` (of `length` bytes), or
    // null when the element has none. The element's attributes are listed
    // once, at the first request, so that a table of rows costs one pass.
    const char* Find(const char* name, std::size_t length)
    {
        if (attribute_count_ < 0) List_Attributes();
        // Attributes usually come in the order of the rows: the search starts
        // after the last match and wraps around.
        const std::uint32_t key = Key(name[0], length);
        if (!(present_ & Bit(key)) && !attribute_overflow_) return nullptr;
        for (int k = 0, i = next_; k < attribute_count_; ++k, ++i) {
            if (i == attribute_count_) i = 0;
            const auto& a = attributes_[i];
            if (a.key == key && std::memcmp(a.name, name, length) == 0) {
                next_ = i + 1;
                return a.value;
            }
        }
        if (attribute_overflow_)
            if (const auto a = node_.attribute(name)) return a.value();
        return nullptr;
    }
    static std::uint32_t Key(char first, std::size_t length)
    {
        return static_cast<std::uint32_t>(length) << 8 | static_cast<unsigned char>(first);
    }
    // One bit per key in a 64-bit summary of the attributes present, so that
    // most rows without an attribute are answered without a search.
    static std::uint64_t Bit(std::uint32_t key) { return std::uint64_t{1} << ((key ^ (key >> 8) * 7) & 63); }
    void List_Attributes();
    void List_Children();

    struct Attribute_Entry {
        std::uint32_t key;  // length and first character of the name
        const char* name;
        const char* value;
    };
    static constexpr int kListedAttributes = 48;

    // The node is left unconstructed until listed: the parser's node
    // constructor is a library call, and most elements list no children.
    struct Child_Entry {
        Child_Entry() {}   // NOLINT(modernize-use-equals-default): leaves the node unconstructed
        const char* name;  // empty for a child that is not an element
        union {
            pugi::xml_node node;
        };
    };
    static constexpr int kListedChildren = 24;

    pugi::xml_node node_;
    TReader& reader_;
    bool attributes_ok_ = true;
    bool attribute_overflow_ = false;
    int attribute_count_ = -1;
    int next_ = 0;
    std::uint64_t present_ = 0;
    Attribute_Entry attributes_[kListedAttributes];
    bool child_overflow_ = false;
    int child_count_ = -1;
    Child_Entry children_[kListedChildren];
};

}  // namespace cfq::gsdml
