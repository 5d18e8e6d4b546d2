// Finding, adding and removing child elements. An empty node is "none".
#pragma once

#include <functional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace BrondelEngine {

namespace XmlUtils {

using Element = pugi::xml_node;
using Predicate = std::function<bool(Element)>;
using ElementAction = std::function<void(Element)>;
using Creator = std::function<Element(pugi::xml_document& scratch)>;  // what it builds there is copied in

Element FindXmlChild(Element parent, const Predicate& predicate = {});
Element FindXmlElement(Element parent, std::string_view path);  // "a/b" or "a\b", whatever the case
void ForEachXmlChild(Element parent, const ElementAction& action);

// Set changes the first match, or adds an element when there is none. Names are compared exactly.
void SetXmlChild(Element parent, const Predicate& predicate, const Creator& creator, const ElementAction& set = {});
void SetXmlChild(Element parent, const std::string& name, const ElementAction& set = {});  // new: in no namespace
void AddXmlChild(Element parent, const Creator& creator, const ElementAction& set = {});
void AddXmlChild(Element parent, const std::string& name, const ElementAction& set = {});  // in the parent's namespace
void RemoveXmlChild(Element parent, const Predicate& predicate);
void RemoveXmlChild(Element parent, const std::string& name);

}  // namespace XmlUtils

namespace XmlCustomUtils = XmlUtils;

}  // namespace BrondelEngine
