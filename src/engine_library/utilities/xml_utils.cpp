/*
 * Finds, walks, adds and removes child elements of a pugixml node. The forms that take a name
 * build a predicate with Named and, where an element may have to be made, a creator with
 * InNamespace, and pass them to the general forms. A new element is built in a scratch document
 * and copied under its parent, and the set action then works on that copy.
 */
#include "engine_library/utilities/xml_utils.h"

#include <unicode/stringoptions.h>
#include <unicode/unistr.h>

#include <stdexcept>

namespace BrondelEngine::XmlUtils {
namespace {

// "a:item" gives "xmlns:a", and "item" gives "xmlns".
std::string DeclarationFor(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
}

// The namespace that an element of that name would have in that scope.
std::string NamespaceAt(Element scope, std::string_view name) {
  const std::string declaration = DeclarationFor(name);
  while (scope && !scope.attribute(declaration.c_str())) scope = scope.parent();
  // If no ancestor declares it, scope is null by now, and pugixml gives an empty string for that.
  return scope.attribute(declaration.c_str()).value();
}

// Writes a declaration only where the parent's scope would give the name another namespace: under
// xmlns="u", the uri "u" adds nothing and an empty uri adds xmlns="".
Creator InNamespace(Element parent, const std::string& name, const std::string& uri) {
  return [=](pugi::xml_document& scratch) {
    Element element = scratch.append_child(name.c_str());
    const bool possible = !uri.empty() || DeclarationFor(name) == "xmlns";  // a prefix cannot be undeclared
    if (possible && NamespaceAt(parent, name) != uri)
      element.append_attribute(DeclarationFor(name).c_str()) = uri.c_str();
    return element;
  };
}

Predicate Named(const std::string& name) {
  return [name](Element element) { return name == element.name(); };
}

}  // namespace

Element FindXmlChild(Element parent, const Predicate& predicate) {
  return parent.find_child(
      [&](Element child) { return child.type() == pugi::node_element && (!predicate || predicate(child)); });
}

// Goes down one step at a time, ignoring case, and follows only the first match: "a/b" is not
// found if only a second "a" has a "b". An empty step, as after a trailing slash, matches no named
// element.
Element FindXmlElement(Element parent, std::string_view path) {
  const size_t end = path.find_first_of("/\\");
  const auto wanted = icu::UnicodeString::fromUTF8(path.substr(0, end));
  const Element child = FindXmlChild(parent, [&](Element each) {
    return icu::UnicodeString::fromUTF8(each.name()).caseCompare(wanted, U_FOLD_CASE_DEFAULT) == 0;
  });
  return end == std::string_view::npos || !child ? child : FindXmlElement(child, path.substr(end + 1));
}

void ForEachXmlChild(Element parent, const ElementAction& action) {
  if (!action) return;
  for (Element child = parent.first_child(), next; child; child = next) {
    next = child.next_sibling();  // the action may remove its element
    if (child.type() == pugi::node_element) action(child);
  }
}

void SetXmlChild(Element parent, const Predicate& predicate, const Creator& creator, const ElementAction& set) {
  const Element found = FindXmlChild(parent, predicate);
  if (!found) return AddXmlChild(parent, creator, set);
  if (set) set(found);
}

void SetXmlChild(Element parent, const std::string& name, const ElementAction& set) {
  // The empty uri puts a child made here in no namespace, unlike AddXmlChild, which takes the
  // parent's.
  SetXmlChild(parent, Named(name), InNamespace(parent, name, ""), set);
}

void AddXmlChild(Element parent, const Creator& creator, const ElementAction& set) {
  pugi::xml_document scratch;
  // The scratch document owns what the creator made and ends with this call, so set must get the
  // copy.
  const Element added = parent.append_copy(creator(scratch));
  if (!added) throw std::runtime_error("Failed to create child element");
  if (set) set(added);
}

void AddXmlChild(Element parent, const std::string& name, const ElementAction& set) {
  // Under "p:list" with xmlns:p="u" and no default namespace, a new "item" gets xmlns="u".
  AddXmlChild(parent, InNamespace(parent, name, NamespaceAt(parent, parent.name())), set);
}

void RemoveXmlChild(Element parent, const Predicate& predicate) {
  // Removes the first match only; without one, nothing happens.
  parent.remove_child(FindXmlChild(parent, predicate));
}
void RemoveXmlChild(Element parent, const std::string& name) { RemoveXmlChild(parent, Named(name)); }

}  // namespace BrondelEngine::XmlUtils
