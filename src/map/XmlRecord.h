#pragma once
// What the XML record writer and reader share: the namespaces, the element names of lone values
// and the hook for polymorphic lists.
//
// A stored record R provides
//     static constexpr std::string_view kXmlName = "R";          // its element name
//     template <typename V> void XmlFields(V& v, R& r);           // its fields, in file order
// where XmlFields calls, for each field, one of the visitor operations that XmlRecordWriter and
// XmlRecordReader both offer: Value, Record, List, Dictionary.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

inline constexpr std::string_view kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

class XmlRecordWriter;
class XmlRecordReader;

// The element name of a lone value (a dictionary key or value, a list item).
template <typename T>
constexpr std::string_view XmlLoneName() {
    if constexpr (std::is_same_v<T, int32_t>) return "int";
    else if constexpr (std::is_same_v<T, int64_t>) return "long";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, bool>) return "boolean";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, std::vector<std::string>>) return "ArrayOfString";
    else return T::kXmlName;
}

// A list of a polymorphic record family: items are elements named after Base, a derived record
// is named by the xsi:type attribute. XmlPolymorphic<Base> is specialised with
//     static const XmlPolyEntry<Base>* ByName(std::string_view typeName);  // "" is Base itself
//     static const XmlPolyEntry<Base>* ByRecord(const Base& record);
template <typename Base>
struct XmlPolyEntry {
    std::string_view typeName;  // the xsi:type value; empty for Base itself
    std::shared_ptr<Base> (*create)();
    void (*write)(XmlRecordWriter& writer, const Base& record);
    void (*read)(XmlRecordReader& reader, Base& record);
};

template <typename Base>
struct XmlPolymorphic;

// An entry for record D of the family of Base.
template <typename Base, typename D>
XmlPolyEntry<Base> MakeXmlPolyEntry(std::string_view typeName);
