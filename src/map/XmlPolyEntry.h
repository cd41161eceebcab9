#pragma once
// Builds the table entry of one record of a polymorphic family (see XmlRecord.h).
#include "map/XmlRecordReader.h"
#include "map/XmlRecordWriter.h"

template <typename Base, typename D>
XmlPolyEntry<Base> MakeXmlPolyEntry(std::string_view typeName) {
    return XmlPolyEntry<Base>{
        typeName,
        []() -> std::shared_ptr<Base> { return std::make_shared<D>(); },
        [](XmlRecordWriter& writer, const Base& record) { XmlFields(writer, const_cast<D&>(static_cast<const D&>(record))); },
        [](XmlRecordReader& reader, Base& record) { XmlFields(reader, static_cast<D&>(record)); },
    };
}
