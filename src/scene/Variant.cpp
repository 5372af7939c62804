/*
 * Prints a variant for test messages: its quoted name, its mirror value, then its substitutions,
 * colour pairs and parts, each list in braces and in stored order.
 */
#include "scene/Variant.h"

#include <ostream>

namespace partsprite {

void PrintTo(const Variant& variant, std::ostream* os) {
    *os << "'" << variant.name << "' mirror " << variant.mirror << " skin {";
    // Empty before the first entry and a comma after, so no list gets a leading comma; it is reset
    // before each list.
    const char* separator = "";
    for (const Variant::Substitution& substitution : variant.substitutions) {
        *os << separator << substitution.from << "->" << substitution.to;
        separator = ", ";
    }
    *os << "} colours {";
    separator = "";
    for (const Variant::ColourPair& pair : variant.colours) {
        *os << separator << "'" << pair.from << "'->'" << pair.to << "'";
        separator = ", ";
    }
    *os << "} parts {";
    separator = "";
    for (const std::int32_t part : variant.parts) {
        *os << separator << part;
        separator = ", ";
    }
    *os << "}";
}

} // namespace partsprite
