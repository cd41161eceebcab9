/*
 * Builds an XML document by appending to the caller's string, with no tree in between. A start tag
 * is left open until the writer knows what follows: a child closes it through ClosePendingStart,
 * while an immediate EndElement turns it into the self-closing form. The Value overloads turn
 * their value into text and meet in TextElement, which escapes it. Once Fail has been called
 * TextElement starts nothing new, so the string is a whole document only if Failed() is still
 * false at the end.
 */
#include "map/XmlRecordWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/NumberText.h"

namespace {

// The XML Schema forms: shortest text that reads back to the same value, "E" exponents, INF,
// -INF and NaN.
template <typename F>
std::string FloatText(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[64];
    auto result = platform::ToChars(buffer, buffer + sizeof(buffer), value);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

}  // namespace

void XmlRecordWriter::BeginDocument(std::string_view rootName) {
    mOut += "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
    mOut += rootName;
    mOut += " xmlns:xsi=\"";
    mOut += kXsiNamespace;
    mOut += "\" xmlns:xsd=\"";
    mOut += kXsdNamespace;
    mOut += "\"";
    // The root's start tag stays open like one from BeginElement, so the caller must end it with
    // EndElement(rootName). A depth of 1 indents its children by two spaces.
    mStartPending = true;
    mDepth = 1;
}

void XmlRecordWriter::Indent() {
    mOut.append(static_cast<size_t>(mDepth) * 2, ' ');
}

void XmlRecordWriter::ClosePendingStart() {
    if (!mStartPending) return;
    mOut += ">\n";
    mStartPending = false;
}

void XmlRecordWriter::BeginElement(std::string_view name, std::string_view xsiType) {
    ClosePendingStart();
    Indent();
    mOut += '<';
    mOut += name;
    if (!xsiType.empty()) {
        mOut += " xsi:type=\"";
        mOut += xsiType;
        mOut += '"';
    }
    mStartPending = true;
    ++mDepth;
}

void XmlRecordWriter::EndElement(std::string_view name) {
    // The depth drops before Indent so that the end tag lines up with its start tag.
    --mDepth;
    if (mStartPending) {
        mOut += " />\n";
        mStartPending = false;
        return;
    }
    Indent();
    mOut += "</";
    mOut += name;
    mOut += ">\n";
}

void XmlRecordWriter::TextElement(std::string_view name, std::string_view text) {
    if (Failed()) return;
    if (text.empty()) {
        BeginElement(name);
        EndElement(name);
        return;
    }
    ClosePendingStart();
    Indent();
    mOut += '<';
    mOut += name;
    mOut += '>';
    AppendEscaped(text);
    mOut += "</";
    mOut += name;
    mOut += ">\n";
}

void XmlRecordWriter::AppendEscaped(std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&': mOut += "&amp;"; break;
        case '<': mOut += "&lt;"; break;
        case '>': mOut += "&gt;"; break;
        // Kept as references so that the reader's line-end normalisation gives them back.
        case '\r': mOut += "&#xD;"; break;
        default:
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
            // negative, count as below 0x20 and be refused.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                char code[8];
                std::snprintf(code, sizeof(code), "0x%02X", static_cast<unsigned>(c));
                Fail(std::string("character ") + code + " cannot be stored in XML");
                return;
            }
            mOut += c;
        }
    }
}

void XmlRecordWriter::Value(std::string_view name, int32_t value) { TextElement(name, std::to_string(value)); }
void XmlRecordWriter::Value(std::string_view name, int64_t value) { TextElement(name, std::to_string(value)); }
void XmlRecordWriter::Value(std::string_view name, float value) { TextElement(name, FloatText(value)); }
void XmlRecordWriter::Value(std::string_view name, double value) { TextElement(name, FloatText(value)); }
void XmlRecordWriter::Value(std::string_view name, bool value) { TextElement(name, value ? "true" : "false"); }
void XmlRecordWriter::Value(std::string_view name, const std::string& value) { TextElement(name, value); }

void XmlRecordWriter::Value(std::string_view name, const std::vector<std::string>& list) {
    if (Failed()) return;
    // An empty list gets no children and so ends up self-closing.
    BeginElement(name);
    for (const std::string& item : list) TextElement("string", item);
    EndElement(name);
}
