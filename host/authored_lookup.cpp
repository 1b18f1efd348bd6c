/*
 * Collects the names of all null references before throwing, so that one error lists every unset
 * field.
 */
#include "host/authored_lookup.h"

namespace tabby {

void RequireReferences(std::string_view owner, const std::vector<AuthoredReference>& references) {
    std::string missing;
    for (const AuthoredReference& reference : references) {
        if (reference.value != nullptr) continue;
        // The first name gets no separator, giving "a, b".
        missing += missing.empty() ? "" : ", ";
        missing += reference.name;
    }
    if (!missing.empty()) throw HostError(std::string(owner) + ": not set in the scene: " + missing);
}

}  // namespace tabby
