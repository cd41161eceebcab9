#pragma once
// Writes records as XML documents in the stored form: UTF-8 with a byte-order mark, the XML
// declaration, two-space indentation, the xsi and xsd namespace declarations on the root, one
// element per field in field order, empty elements self-closing ("<name />"), absent optional
// fields left out. The first failure (a value that XML cannot hold, an enumeration value without
// a name) stops the writing; Error() tells which.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "map/XmlEnum.h"
#include "map/XmlRecord.h"

class XmlRecordWriter {
public:
    explicit XmlRecordWriter(std::string& out) : mOut(out) {}

    // The whole document for record: false (and Error()) when it cannot be written.
    template <typename R>
    static bool WriteDocument(const R& record, std::string& out, std::string& error) {
        XmlRecordWriter writer(out);
        writer.BeginDocument(R::kXmlName);
        XmlFields(writer, const_cast<R&>(record));  // the writer only reads the fields
        writer.EndElement(R::kXmlName);
        error = writer.mError;
        return !writer.Failed();
    }

    bool Failed() const { return !mError.empty(); }
    const std::string& Error() const { return mError; }
    void Fail(std::string error) {
        if (mError.empty()) mError = std::move(error);
    }

    void Value(std::string_view name, int32_t value);
    void Value(std::string_view name, int64_t value);
    void Value(std::string_view name, float value);
    void Value(std::string_view name, double value);
    void Value(std::string_view name, bool value);
    void Value(std::string_view name, const std::string& value);
    void Value(std::string_view name, const std::optional<std::string>& value) {
        if (value) Value(name, *value);
    }
    void Value(std::string_view name, const std::vector<std::string>& list);
    template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    void Value(std::string_view name, E value) {
        std::string_view text = XmlEnumTraits<E>::Name(value);
        if (text.empty()) {
            Fail("enumeration value " + std::to_string(static_cast<int64_t>(value)) + " of " + std::string(name) + " has no name");
            return;
        }
        TextElement(name, text);
    }

    // A record that is always present.
    template <typename R>
    void Record(std::string_view name, const R& record) {
        if (Failed()) return;
        BeginElement(name);
        XmlFields(*this, const_cast<R&>(record));
        EndElement(name);
    }
    template <typename R>
    void Record(std::string_view name, const std::optional<R>& record) {
        if (record) Record(name, *record);
    }

    template <typename T>
    void List(std::string_view name, const std::optional<std::vector<T>>& list) {
        if (!list || Failed()) return;
        BeginElement(name);
        for (const T& item : *list) Lone(item);
        EndElement(name);
    }

    template <typename Base>
    void List(std::string_view name, const std::optional<std::vector<std::shared_ptr<Base>>>& list) {
        if (!list || Failed()) return;
        BeginElement(name);
        for (const auto& item : *list) {
            if (!item) {
                Fail(std::string("empty item in list ") + std::string(name));
                return;
            }
            const XmlPolyEntry<Base>* entry = XmlPolymorphic<Base>::ByRecord(*item);
            if (!entry) {
                Fail(std::string("unregistered record in list ") + std::string(name));
                return;
            }
            BeginElement(Base::kXmlName, entry->typeName);
            entry->write(*this, *item);
            EndElement(Base::kXmlName);
        }
        EndElement(name);
    }

    // The keyed dictionary form: item > key > lone value, value > lone value.
    template <typename Dict>
    void Dictionary(std::string_view name, const Dict& dict) {
        if (Failed()) return;
        BeginElement(name);
        for (const auto& [key, value] : dict) {
            BeginElement("item");
            BeginElement("key");
            Lone(key);
            EndElement("key");
            BeginElement("value");
            Lone(value);
            EndElement("value");
            EndElement("item");
        }
        EndElement(name);
    }

    // Building blocks, public for the polymorphic entries.
    void BeginElement(std::string_view name, std::string_view xsiType = {});
    void EndElement(std::string_view name);

private:
    template <typename T>
    void Lone(const T& value) {
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<std::string>>)
            Value(XmlLoneName<T>(), value);
        else
            Record(T::kXmlName, value);
    }

    void BeginDocument(std::string_view rootName);
    void TextElement(std::string_view name, std::string_view text);
    void ClosePendingStart();
    void Indent();
    void AppendEscaped(std::string_view text);

    std::string& mOut;
    std::string mError;
    int mDepth = 0;
    bool mStartPending = false;  // a start tag waits for its first child, or becomes "<name />"
};
