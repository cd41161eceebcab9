#include "map/XmlRecordReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/NumberText.h"

namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view TrimView(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Drops a leading "+", which the schema forms allow; false when another sign follows ("+-1").
bool DropPlusSign(std::string_view& text) {
    if (text.empty() || text.front() != '+') return true;
    text.remove_prefix(1);
    return text.empty() || (text.front() != '+' && text.front() != '-');
}

template <typename I>
bool ParseInteger(std::string_view text, I& value) {
    text = TrimView(text);
    if (!DropPlusSign(text) || text.empty()) return false;
    I parsed{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

// The XML Schema float and double forms: decimal or exponent notation, INF, -INF, NaN.
template <typename F>
bool ParseFloat(std::string_view text, F& value) {
    text = TrimView(text);
    if (text == "INF" || text == "+INF") {
        value = std::numeric_limits<F>::infinity();
        return true;
    }
    if (text == "-INF") {
        value = -std::numeric_limits<F>::infinity();
        return true;
    }
    if (text == "NaN") {
        value = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    if (!DropPlusSign(text) || text.empty()) return false;
    // from_chars would also take "inf", "nan" and hexadecimal-free words; the schema forms hold
    // only digits, a sign, a point and an exponent.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return false;
    F parsed{};
    auto result = platform::FromChars(text.data(), text.data() + text.size(), parsed);
    if (result.ptr != text.data() + text.size()) return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the type's range a number rounds to infinity or to zero, with its sign.
        double wide = 0;
        auto widened = platform::FromChars(text.data(), text.data() + text.size(), wide);
        if (widened.ec == std::errc()) {
            value = static_cast<F>(wide);
        } else {
            size_t exponent = text.find_first_of("eE");
            bool tiny = exponent != std::string_view::npos && exponent + 1 < text.size() && text[exponent + 1] == '-';
            F magnitude = tiny ? F(0) : std::numeric_limits<F>::infinity();
            value = text.front() == '-' ? -magnitude : magnitude;
        }
        return true;
    }
    if (result.ec != std::errc()) return false;
    value = parsed;
    return true;
}

}  // namespace

bool XmlRecordReader::Parse(std::string_view text, pugi::xml_document& document, std::string& error) {
    // A text that opens its element is kept in the element itself instead of a node of its own:
    // half the nodes of a record file go, and reading a value takes one call instead of four.
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(),
                                                         pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata,
                                                         pugi::encoding_auto);
    if (!result) {
        size_t offset = std::min(static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0)), text.size());
        error = std::string(result.description()) + " at line " +
                std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(offset), '\n'));
        return false;
    }
    return true;
}

void XmlRecordReader::CheckElementDepth(pugi::xml_document& document) {
    // pugixml's own walk, without recursion and with the depth at hand, visits the nodes faster
    // than a walk through the node calls. Depth 0 holds the root element, so a node deeper than
    // the limit is a child of an element nested one level too deep.
    struct DepthWalker : pugi::xml_tree_walker {
        pugi::xml_node tooDeep;
        bool for_each(pugi::xml_node& node) override {
            if (static_cast<size_t>(depth()) <= kMaxElementDepth) return true;
            tooDeep = node.parent();
            return false;
        }
    } walker;
    if (!document.traverse(walker))
        Fail(walker.tooDeep, "elements nested deeper than " + std::to_string(kMaxElementDepth) + " levels");
}

void XmlRecordReader::FailTooDeep(pugi::xml_node at) {
    Fail(at, "records nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
}

void XmlRecordReader::Fail(pugi::xml_node at, std::string error) {
    if (Failed()) return;
    ptrdiff_t offset = at ? at.offset_debug() : -1;
    if (offset >= 0 && static_cast<size_t>(offset) <= mText.size()) {
        // Offsets count from the parsed text, which has no byte-order mark.
        size_t skip = mText.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
        size_t end = std::min(mText.size(), static_cast<size_t>(offset) + skip);
        error += " at line " + std::to_string(1 + std::count(mText.begin(), mText.begin() + static_cast<ptrdiff_t>(end), '\n'));
    }
    mError = std::move(error);
}

pugi::xml_node XmlRecordReader::ElementFrom(pugi::xml_node node) {
    for (;; node = node.next_sibling()) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_element || type == pugi::node_null) return node;
    }
}

pugi::xml_node XmlRecordReader::Child(std::string_view name) {
    if (Failed()) return {};
    const size_t end = mChildren.size();
    const uint32_t key = NameKey(name);
    if (mCursor < end && mChildren[mCursor].key == key && NameIs(mChildren[mCursor].name, name)) return mChildren[mCursor++].node;
    if (!(mNames & KeyBit(key))) return {};
    for (size_t i = mBegin; i < end; ++i) {
        if (mChildren[i].key == key && NameIs(mChildren[i].name, name)) {
            mCursor = i + 1;
            return mChildren[i].node;
        }
    }
    return {};
}

std::string XmlRecordReader::Text(pugi::xml_node node) {
    std::string storage;
    return std::string(TextView(node, storage));
}

std::string_view XmlRecordReader::TextView(pugi::xml_node node, std::string& storage) {
    // The parse keeps a text that opens the element as the element's value; any later pieces
    // (after a CDATA section or a child element) are nodes of their own.
    const char* own = node.value();
    pugi::xml_node child = node.first_child();
    pugi::xml_node_type type = child.type();
    if (type == pugi::node_null) return own;
    storage = own;
    for (; type != pugi::node_null; child = child.next_sibling(), type = child.type())
        if (IsText(type)) storage += child.value();
    return storage;
}

std::string_view XmlRecordReader::TrimmedView(pugi::xml_node node, std::string& storage) { return TrimView(TextView(node, storage)); }

pugi::xml_attribute XmlRecordReader::XsiAttribute(pugi::xml_node node, std::string_view localName) {
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        std::string_view name = attribute.name();
        size_t colon = name.find(':');
        if (colon != std::string_view::npos && name.substr(colon + 1) == localName && IsXsiPrefix(node, name.substr(0, colon)))
            return attribute;
    }
    return {};
}

void XmlRecordReader::FindDeclaringRoot(pugi::xml_node root) {
    // A declaration's name is never escaped, so the text holds "xmlns:" once for each (and
    // maybe more often in text or comments, which only leaves the full look-up in place).
    constexpr std::string_view kDeclaration = "xmlns:";
    size_t inText = 0;
    for (size_t at = mText.find(kDeclaration); at != std::string_view::npos; at = mText.find(kDeclaration, at + kDeclaration.size()))
        ++inText;
    size_t onRoot = 0;
    for (pugi::xml_attribute attribute = root.first_attribute(); attribute; attribute = attribute.next_attribute())
        if (std::string_view(attribute.name()).starts_with(kDeclaration)) ++onRoot;
    if (inText == onRoot) mDeclaringRoot = root;
}

bool XmlRecordReader::IsXsiPrefix(pugi::xml_node node, std::string_view prefix) {
    if (mDeclaringRoot && !mRootPrefix.empty() && prefix == mRootPrefix) return mRootPrefixIsXsi;
    // The nearest declaration decides; none at all leaves the usual prefix understood.
    const std::string declaration = "xmlns:" + std::string(prefix);
    bool isXsi = prefix == "xsi";
    for (pugi::xml_node scope = mDeclaringRoot ? mDeclaringRoot : node; scope; scope = scope.parent()) {
        if (pugi::xml_attribute uri = scope.attribute(declaration.c_str())) {
            isXsi = kXsiNamespace == uri.value();
            break;
        }
    }
    if (mDeclaringRoot) {
        mRootPrefix = prefix;
        mRootPrefixIsXsi = isXsi;
    }
    return isXsi;
}

bool XmlRecordReader::IsNil(pugi::xml_node node) {
    if (!node.first_attribute()) return false;
    std::string_view nil = TrimView(XsiAttribute(node, "nil").value());
    return nil == "true" || nil == "1";
}

void XmlRecordReader::Value(std::string_view name, std::string& value) {
    pugi::xml_node node = Child(name);
    if (node) value = Text(node);
}

void XmlRecordReader::Value(std::string_view name, std::optional<std::string>& value) {
    pugi::xml_node node = Child(name);
    if (!node || IsNil(node)) return;
    value = Text(node);
}

template <typename N>
void XmlRecordReader::ReadNumber(pugi::xml_node node, N& value, const char* kind) {
    if (!node) return;
    std::string storage;
    const std::string_view text = TextView(node, storage);
    bool parsed;
    if constexpr (std::is_integral_v<N>) parsed = ParseInteger(text, value);
    else parsed = ParseFloat(text, value);
    if (!parsed) Fail(node, "'" + std::string(text) + "' in " + node.name() + " is not " + kind);
}

void XmlRecordReader::ReadScalar(pugi::xml_node node, int32_t& value) { ReadNumber(node, value, "an int"); }
void XmlRecordReader::ReadScalar(pugi::xml_node node, int64_t& value) { ReadNumber(node, value, "a long"); }
void XmlRecordReader::ReadScalar(pugi::xml_node node, float& value) { ReadNumber(node, value, "a float"); }
void XmlRecordReader::ReadScalar(pugi::xml_node node, double& value) { ReadNumber(node, value, "a double"); }

void XmlRecordReader::ReadScalar(pugi::xml_node node, bool& value) {
    if (!node) return;
    std::string storage;
    std::string_view text = TrimmedView(node, storage);
    if (text == "true" || text == "1") value = true;
    else if (text == "false" || text == "0") value = false;
    else Fail(node, "'" + std::string(text) + "' in " + node.name() + " is not a boolean");
}

void XmlRecordReader::ReadStringList(pugi::xml_node node, std::vector<std::string>& list) {
    if (!node) return;
    list.clear();
    for (pugi::xml_node item = FirstElement(node); item; item = NextElement(item))
        if (NameIs(item.name(), "string")) list.push_back(Text(item));
}
