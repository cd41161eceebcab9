#pragma once
// Reading and writing of stored records: XML record files and XML text, and the binary element
// state file. Each operation catches its own faults, logs the warning and returns false or none.
// Every write goes to a temporary file in the same directory that is flushed and renamed over
// the old one, so that a failed or interrupted write leaves the previous file intact.
#include <optional>
#include <string>
#include <string_view>

#include "map/ElementRuntimeDataBase.h"
#include "map/XmlRecordReader.h"
#include "map/XmlRecordWriter.h"

namespace platform {
class AtomicWriteBatch;
}

class BinarySerializeOpt {
public:
    // Writes record as an XML document at path.
    template <typename R>
    static bool Xmlserialize(const std::string& path, const R& record) {
        std::string text, error;
        if (!XmlRecordWriter::WriteDocument(record, text, error)) return XmlWriteFailed(R::kXmlName, error);
        if (!WriteFile(path, text)) return XmlWriteFailed(R::kXmlName, "cannot write " + path);
        return true;
    }

    // Reads the XML document at path as an R.
    template <typename R>
    static std::optional<R> XmlDeserialize(const std::string& path) {
        std::optional<std::string> text = ReadFile(path);
        if (!text) {
            XmlReadFailed(path, "cannot read the file");
            return std::nullopt;
        }
        R record{};
        std::string error;
        if (!XmlRecordReader::ReadDocument(*text, record, error)) {
            XmlReadFailed(path, error);
            return std::nullopt;
        }
        return record;
    }

    // A record read from its file or, when that is missing or unreadable, from its last good copy.
    template <typename R>
    struct Recovered {
        std::optional<R> record;
        bool fromBackup = false;  // the caller writes the record back, so that the file is good again
    };

    // Reads path as an R, falling back to backupPath (an error logged). An unreadable file is never
    // lost: with a good copy it keeps a second name until the caller's next write replaces it;
    // without one it is moved aside (FileSystem::KeepUnreadable). None when neither file serves.
    template <typename R>
    static Recovered<R> XmlDeserializeOrBackup(const std::string& path, const std::string& backupPath) {
        // A folder in either place would refuse every later save of the pair.
        MoveAsideDirectories(path, backupPath);
        const bool present = Exists(path);
        if (present) {
            if (std::optional<R> record = XmlDeserialize<R>(path)) return {std::move(record), false};
        }
        std::optional<R> copy;
        if (Exists(backupPath)) copy = XmlDeserialize<R>(backupPath);
        const bool recovered = copy.has_value();
        if (present || recovered) KeepOrRecover(path, present, recovered);
        return {std::move(copy), recovered};
    }

    // Adds record at path and at backupPath (the copy XmlDeserializeOrBackup falls back to) to a
    // save point's set; false (logged) when the record cannot be written as XML.
    template <typename R>
    static bool XmlserializeWithBackup(platform::AtomicWriteBatch& batch, const std::string& path, const std::string& backupPath, const R& record) {
        std::string text, error;
        if (!XmlRecordWriter::WriteDocument(record, text, error)) return XmlWriteFailed(R::kXmlName, error);
        AddFilePair(batch, path, backupPath, text);
        return true;
    }

    // Reads the text of a whole XML document as an R; source (the file) names it in the log.
    template <typename R>
    static std::optional<R> XmlDeserializeFromXmlString(std::string_view xmlString, const std::string& source = {}) {
        R record{};
        std::string error;
        if (!XmlRecordReader::ReadDocument(xmlString, record, error)) {
            DeserializeFailed(source.empty() ? error : source + ": " + error);
            return std::nullopt;
        }
        return record;
    }

    // The XML text of record, without touching a file; false (and error) when it cannot be written.
    template <typename R>
    static bool XmlSerializeToString(const R& record, std::string& text, std::string& error) {
        text.clear();
        return XmlRecordWriter::WriteDocument(record, text, error);
    }

    static bool BinarySerilize(const std::string& path, const ElementRuntimeDataBase& record);
    static std::optional<ElementRuntimeDataBase> BinaryDeSerilalize(const std::string& path);

    // The binary form itself (magic, version, the nine fields, CRC-32).
    static std::string EncodeElementState(const ElementRuntimeDataBase& record);
    static std::optional<ElementRuntimeDataBase> DecodeElementState(std::string_view bytes, std::string& error);

private:
    static bool Exists(const std::string& path);
    static void MoveAsideDirectories(const std::string& path, const std::string& backupPath);
    // Keeps or moves aside the unreadable file at path and logs where the record now comes from.
    static void KeepOrRecover(const std::string& path, bool present, bool recovered);
    static bool WriteFile(const std::string& path, std::string_view bytes);
    static void AddFilePair(platform::AtomicWriteBatch& batch, const std::string& path, const std::string& backupPath, std::string_view bytes);
    static std::optional<std::string> ReadFile(const std::string& path);
    static bool XmlWriteFailed(std::string_view typeName, const std::string& error);
    static void XmlReadFailed(const std::string& path, const std::string& error);
    static void DeserializeFailed(const std::string& error);
};
