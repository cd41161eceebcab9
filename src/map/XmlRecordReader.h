#pragma once
// Reads records from XML documents of the stored form. Fields are matched by element name (in
// any order; the usual field order is read fastest), absent elements keep the field's default,
// unknown elements are ignored. The first error (an unknown xsi:type or enumeration name, a
// number that does not parse, a malformed dictionary) makes the whole document unreadable.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "map/XmlEnum.h"
#include "map/XmlRecord.h"

class XmlRecordReader {
public:
    // Records nested deeper make the document unreadable: each level of records is read on the
    // call stack, which must not run out. Real content nests under 10 levels (a step inside a
    // condition branch is one level below the branch).
    static constexpr size_t kMaxNestingDepth = 256;
    // Elements nested deeper, known or not, make the document unreadable: content wrapped in
    // unknown elements would otherwise load as nothing without a word.
    static constexpr size_t kMaxElementDepth = 4 * kMaxNestingDepth;
    // Items a list may hold (far above real content): this, or the item record's own
    // kMaxListItems (elements of a child map, child maps of a map).
    static constexpr size_t kMaxListItems = 10000;

    // Parses text (UTF-8 with or without a byte-order mark) and reads its root element, which
    // must be named after R, into record. False and error (with the line) on any fault.
    template <typename R>
    static bool ReadDocument(std::string_view text, R& record, std::string& error) {
        pugi::xml_document document;
        if (!Parse(text, document, error)) return false;
        XmlRecordReader reader(text);
        reader.CheckElementDepth(document);
        reader.FindDeclaringRoot(document.document_element());
        reader.ReadRoot(document.document_element(), R::kXmlName, [&] { XmlFields(reader, record); });
        error = reader.mError;
        return !reader.Failed();
    }

    bool Failed() const { return !mError.empty(); }
    void Fail(pugi::xml_node at, std::string error);

    void Value(std::string_view name, int32_t& value) { ReadScalar(Child(name), value); }
    void Value(std::string_view name, int64_t& value) { ReadScalar(Child(name), value); }
    void Value(std::string_view name, float& value) { ReadScalar(Child(name), value); }
    void Value(std::string_view name, double& value) { ReadScalar(Child(name), value); }
    void Value(std::string_view name, bool& value) { ReadScalar(Child(name), value); }
    void Value(std::string_view name, std::string& value);
    void Value(std::string_view name, std::optional<std::string>& value);
    void Value(std::string_view name, std::vector<std::string>& list) { ReadStringList(Child(name), list); }
    template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    void Value(std::string_view name, E& value) {
        pugi::xml_node node = Child(name);
        if (!node) return;
        std::string storage;
        std::string_view text = TrimmedView(node, storage);
        if (!XmlEnumTraits<E>::FromName(text, value))
            Fail(node, "unknown enumeration name '" + std::string(text) + "' in " + std::string(name));
    }

    template <typename R>
    void Record(std::string_view name, R& record) {
        pugi::xml_node node = Child(name);
        if (node) Within(node, [&] { XmlFields(*this, record); });
    }
    template <typename R>
    void Record(std::string_view name, std::optional<R>& record) {
        pugi::xml_node node = Child(name);
        if (!node || IsNil(node)) return;
        record.emplace();
        Within(node, [&] { XmlFields(*this, *record); });
    }

    template <typename T>
    void List(std::string_view name, std::optional<std::vector<T>>& list) {
        pugi::xml_node node = Child(name);
        if (!node || IsNil(node)) return;
        list.emplace();
        const std::string_view itemName = XmlLoneName<T>();
        for (pugi::xml_node item = FirstElement(node); item && !Failed(); item = NextElement(item)) {
            if (!NameIs(item.name(), itemName)) continue;
            if (!Room<T>(item, name, list->size())) return;
            ReadLoneElement(item, list->emplace_back());
        }
    }

    template <typename Base>
    void List(std::string_view name, std::optional<std::vector<std::shared_ptr<Base>>>& list) {
        pugi::xml_node node = Child(name);
        if (!node || IsNil(node)) return;
        list.emplace();
        for (pugi::xml_node item = FirstElement(node); item && !Failed(); item = NextElement(item)) {
            if (!NameIs(item.name(), Base::kXmlName)) continue;
            if (!Room<Base>(item, name, list->size())) return;
            std::string_view typeName = XsiAttribute(item, "type").value();
            const XmlPolyEntry<Base>* entry = XmlPolymorphic<Base>::ByName(typeName);
            if (!entry) {
                Fail(item, "unknown xsi:type '" + std::string(typeName) + "' in " + std::string(name));
                return;
            }
            std::shared_ptr<Base> record = entry->create();
            Within(item, [&] { entry->read(*this, *record); });
            list->push_back(std::move(record));
        }
    }

    template <typename Dict>
    void Dictionary(std::string_view name, Dict& dict) {
        pugi::xml_node node = Child(name);
        if (!node) return;
        for (pugi::xml_node item = FirstElement(node); item && !Failed(); item = NextElement(item)) {
            pugi::xml_node keyNode = FirstElement(item);
            pugi::xml_node valueNode = keyNode ? NextElement(keyNode) : pugi::xml_node();
            if (!NameIs(item.name(), "item") || !keyNode || !NameIs(keyNode.name(), "key") || !valueNode ||
                !NameIs(valueNode.name(), "value") || NextElement(valueNode)) {
                Fail(item, "dictionary " + std::string(name) + " holds something other than item(key, value)");
                return;
            }
            typename std::decay_t<decltype(dict.begin()->first)> key{};
            typename std::decay_t<decltype(dict.begin()->second)> value{};
            ReadLone(keyNode, key);
            ReadLone(valueNode, value);
            if (Failed()) return;
            if (!dict.emplace(std::move(key), std::move(value)).second) {
                Fail(keyNode, "duplicate key in dictionary " + std::string(name));
                return;
            }
        }
    }

private:
    explicit XmlRecordReader(std::string_view text) : mText(text) {}
    static bool Parse(std::string_view text, pugi::xml_document& document, std::string& error);
    void FailTooDeep(pugi::xml_node at);
    void CheckElementDepth(pugi::xml_document& document);
    void FindDeclaringRoot(pugi::xml_node root);

    template <typename T>
    static constexpr size_t ListLimit() {
        if constexpr (requires { T::kMaxListItems; }) return T::kMaxListItems;
        else return kMaxListItems;
    }
    // False (failed) when a list that holds count items already is full.
    template <typename T>
    bool Room(pugi::xml_node item, std::string_view list, size_t count) {
        if (count < ListLimit<T>()) return true;
        Fail(item, "more than " + std::to_string(ListLimit<T>()) + " items in " + std::string(list));
        return false;
    }

    template <typename F>
    void ReadRoot(pugi::xml_node root, std::string_view name, F&& body) {
        if (!root || name != root.name()) {
            Fail(root, "the root element is '" + std::string(root ? root.name() : "") + "', expected '" + std::string(name) + "'");
            return;
        }
        Within(root, body);
    }

    // Runs body with element as the record whose fields are read. The record's child elements
    // are listed once on a stack shared by all nesting levels.
    template <typename F>
    void Within(pugi::xml_node element, F&& body) {
        if (Failed()) return;
        if (mDepth == kMaxNestingDepth) {
            FailTooDeep(element);
            return;
        }
        ++mDepth;
        const size_t savedBegin = mBegin, savedCursor = mCursor, savedEnd = mChildren.size();
        const uint64_t savedNames = mNames;
        mBegin = mCursor = savedEnd;
        mNames = 0;
        // type() is node_null past the last child, so one call per child tells both.
        for (pugi::xml_node child = element.first_child();; child = child.next_sibling()) {
            const pugi::xml_node_type type = child.type();
            if (type == pugi::node_null) break;
            if (type != pugi::node_element) continue;
            const char* childName = child.name();
            const uint32_t key = NameKey(childName);
            mChildren.push_back({childName, key, child});
            mNames |= KeyBit(key);
        }
        body();
        mChildren.resize(savedEnd);
        mBegin = savedBegin;
        mCursor = savedCursor;
        mNames = savedNames;
        --mDepth;
    }

    // A value standing alone inside a key, value or list element.
    template <typename T>
    void ReadLone(pugi::xml_node holder, T& value) {
        pugi::xml_node element = FirstElement(holder);
        if (!element || !NameIs(element.name(), XmlLoneName<T>())) {
            Fail(holder, "expected a '" + std::string(XmlLoneName<T>()) + "' element in " + holder.name());
            return;
        }
        ReadLoneElement(element, value);
    }
    template <typename T>
    void ReadLoneElement(pugi::xml_node element, T& value) {
        if constexpr (std::is_arithmetic_v<T>) ReadScalar(element, value);
        else if constexpr (std::is_same_v<T, std::string>) value = Text(element);
        else if constexpr (std::is_same_v<T, std::vector<std::string>>) ReadStringList(element, value);
        else Within(element, [&] { XmlFields(*this, value); });
    }

    pugi::xml_node Child(std::string_view name);
    // Whether pugixml's name (ended by a zero, which no expected name holds) is expected.
    static bool NameIs(const char* name, std::string_view expected) {
        for (char c : expected)
            if (*name++ != c) return false;
        return *name == '\0';
    }
    // A name's first and last character and its length: names with different keys differ, so
    // most children are passed over without comparing names.
    static uint32_t NameKey(std::string_view name) {
        if (name.empty()) return 0;
        return static_cast<unsigned char>(name.front()) | static_cast<uint32_t>(static_cast<unsigned char>(name.back())) << 8 |
               static_cast<uint32_t>(name.size()) << 16;
    }
    // One of 64 bits for a key: a field whose bit no child has is absent (most records leave out
    // some of their fields) without looking at the children.
    static uint64_t KeyBit(uint32_t key) { return uint64_t{1} << ((key * 0x9E3779B1u) >> 26); }
    static bool IsText(pugi::xml_node_type type) { return type == pugi::node_pcdata || type == pugi::node_cdata; }
    // node itself, or the first element among its following siblings.
    static pugi::xml_node ElementFrom(pugi::xml_node node);
    static pugi::xml_node FirstElement(pugi::xml_node node) { return ElementFrom(node.first_child()); }
    static pugi::xml_node NextElement(pugi::xml_node node) { return ElementFrom(node.next_sibling()); }
    static std::string Text(pugi::xml_node node);
    // The text of node as a view: of the node's own text when it is one piece, else of storage.
    static std::string_view TextView(pugi::xml_node node, std::string& storage);
    // The text of node without the spaces around it, as TextView gives it.
    static std::string_view TrimmedView(pugi::xml_node node, std::string& storage);
    pugi::xml_attribute XsiAttribute(pugi::xml_node node, std::string_view localName);
    bool IsNil(pugi::xml_node node);
    // Whether prefix is declared as the XML Schema instance namespace in scope at node (true
    // for the usual prefix when nothing declares it).
    bool IsXsiPrefix(pugi::xml_node node, std::string_view prefix);

    void ReadScalar(pugi::xml_node node, int32_t& value);
    void ReadScalar(pugi::xml_node node, int64_t& value);
    void ReadScalar(pugi::xml_node node, float& value);
    void ReadScalar(pugi::xml_node node, double& value);
    void ReadScalar(pugi::xml_node node, bool& value);
    // A number in its XML Schema form; what is no such number fails, named as kind ("an int").
    template <typename N>
    void ReadNumber(pugi::xml_node node, N& value, const char* kind);
    void ReadStringList(pugi::xml_node node, std::vector<std::string>& list);

    struct ChildEntry {
        const char* name;  // pugixml's, ended by a zero
        uint32_t key;      // NameKey(name)
        pugi::xml_node node;
    };

    std::string_view mText;  // for line numbers in errors
    std::vector<ChildEntry> mChildren;
    size_t mBegin = 0;   // the current record's children are mChildren[mBegin, end)
    size_t mCursor = 0;  // the child after the last one matched
    uint64_t mNames = 0;  // the KeyBit of every child of the current record
    size_t mDepth = 0;   // records being read, one inside the other
    // Set when every namespace declaration of the document stands on its root element, as in
    // all stored files: a prefix then means the same everywhere, and the last one looked up
    // is kept with its answer.
    pugi::xml_node mDeclaringRoot;
    std::string mRootPrefix;
    bool mRootPrefixIsXsi = false;
    std::string mError;
};
