/*
 * Parses the bytes with pugixml, picks the value element and converts it recursively into
 * PlistValue objects. ElementReader::value chooses a conversion by element name, and the container
 * methods call it back for each child element. A failure anywhere empties the optional at every
 * level on the way up, so a document is converted completely or not at all. The reason is kept in
 * the reader and logged once by read.
 */
#include "engine/platform/PlistReader.h"

#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Array.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/NumberText.h"

namespace eng {
namespace {

// Converts one element to a value; nothing when it or anything inside is malformed.
class ElementReader {
public:
    // depth is the number of containers around the element, 0 for the root value.
    std::optional<PlistValue> value(const pugi::xml_node& element, int depth);
    const std::string& problem() const { return problem_; }

private:
    std::optional<PlistValue> fail(const std::string& why, const pugi::xml_node& element);
    std::optional<PlistValue> dictionary(const pugi::xml_node& element, int depth);
    std::optional<PlistValue> array(const pugi::xml_node& element, int depth);
    std::optional<PlistValue> integer(const pugi::xml_node& element);
    std::optional<PlistValue> real(const pugi::xml_node& element);

    // Set by fail. The first failure ends the whole conversion, so nothing overwrites it.
    std::string problem_;
};

// Joins the pieces because CDATA sections and comments split text into several nodes:
// "a<![CDATA[<b]]>c" gives "a<bc".
std::string textOf(const pugi::xml_node& element) {
    std::string text;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

bool isElement(const pugi::xml_node& node) {
    return node.type() == pugi::node_element;
}

std::optional<PlistValue> ElementReader::fail(const std::string& why, const pugi::xml_node& element) {
    problem_ = why + " at <" + element.name() + ">";
    return std::nullopt;
}

std::optional<PlistValue> ElementReader::value(const pugi::xml_node& element, int depth) {
    const char* name = element.name();
    // A root container gets depth 1, so 64 nested containers pass and the 65th fails.
    if (std::strcmp(name, "dict") == 0) return dictionary(element, depth + 1);
    if (std::strcmp(name, "array") == 0) return array(element, depth + 1);
    // Dates and data stay as their written text; the base64 of a data element is not decoded.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
        std::strcmp(name, "data") == 0) {
        return PlistValue(textOf(element));
    }
    if (std::strcmp(name, "integer") == 0) return integer(element);
    if (std::strcmp(name, "real") == 0) return real(element);
    if (std::strcmp(name, "true") == 0) return PlistValue(true);
    if (std::strcmp(name, "false") == 0) return PlistValue(false);
    return fail("unknown element", element);
}

std::optional<PlistValue> ElementReader::dictionary(const pugi::xml_node& element, int depth) {
    if (depth > PlistReader::kMaxDepth) return fail("nested too deep", element);
    RefPtr<Dictionary> dictionary(Dictionary::create());
    // Holds the key that waits for its value, so children must alternate between key and value. Of
    // two keys in a row, the second is read as a value and fails as an unknown element.
    std::optional<std::string> key;
    for (pugi::xml_node child : element.children()) {
        if (!isElement(child)) continue;
        if (!key) {
            if (std::strcmp(child.name(), "key") != 0) return fail("value without key", child);
            // An empty key element still fills the optional, so empty text is a valid key.
            key = textOf(child);
            continue;
        }
        std::optional<PlistValue> entry = value(child, depth);
        // Returns without calling fail, which would replace the inner element's message with this
        // one's.
        if (!entry) return std::nullopt;
        dictionary->setObject(*key, std::move(*entry));
        key.reset();
    }
    if (key) return fail("key without value", element);
    // The returned value takes its own reference before the local RefPtr lets go.
    return PlistValue(dictionary.get());
}

std::optional<PlistValue> ElementReader::array(const pugi::xml_node& element, int depth) {
    if (depth > PlistReader::kMaxDepth) return fail("nested too deep", element);
    RefPtr<Array> array(Array::create());
    for (pugi::xml_node child : element.children()) {
        if (!isElement(child)) continue;
        std::optional<PlistValue> item = value(child, depth);
        if (!item) return std::nullopt;
        array->addObject(std::move(*item));
    }
    return PlistValue(array.get());
}

std::optional<PlistValue> ElementReader::integer(const pugi::xml_node& element) {
    // Blanks around the digits are fine, but "12px" or an empty element is an error here, unlike
    // the lenient reads in PlistValue.
    std::optional<int64_t> number = NumberText::parseWholeInteger(textOf(element));
    if (!number) return fail("bad integer", element);
    return PlistValue(*number);
}

std::optional<PlistValue> ElementReader::real(const pugi::xml_node& element) {
    std::optional<double> number = NumberText::parseWholeReal(textOf(element));
    if (!number) return fail("bad real", element);
    return PlistValue(*number);
}

// Later elements are not looked at. With no element the result is a null node, which tests false.
pugi::xml_node firstElement(const pugi::xml_node& parent) {
    for (pugi::xml_node child : parent.children()) {
        if (isElement(child)) return child;
    }
    return {};
}

// The value element: the only child of <plist>, or a bare <dict>/<array> root.
pugi::xml_node valueElement(const pugi::xml_document& document) {
    // Skips the XML declaration and doctype. A null node has an empty name, so the comparisons
    // below hold for it too.
    pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "plist") == 0) return firstElement(root);
    if (std::strcmp(root.name(), "dict") == 0 || std::strcmp(root.name(), "array") == 0) return root;
    return {};
}

}  // namespace

PlistValue PlistReader::read(std::span<const uint8_t> bytes) {
    pugi::xml_document document;
    // The extra flag keeps blank text when it is an element's sole content, so a string of one
    // space reads as a space, while the indentation between elements is still dropped.
    pugi::xml_parse_result parsed = document.load_buffer(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    if (!parsed) {
        Log::error("plist: %s at offset %td", parsed.description(), parsed.offset);
        return {};
    }
    pugi::xml_node element = valueElement(document);
    if (!element) {
        Log::error("plist: no property-list root");
        return {};
    }
    ElementReader reader;
    std::optional<PlistValue> value = reader.value(element, 0);
    if (!value) {
        Log::error("plist: %s", reader.problem().c_str());
        return {};
    }
    return *std::move(value);
}

}  // namespace eng
