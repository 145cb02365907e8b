/*
 * Scans the table from the start and returns the first entry whose whole name matches, case
 * included.
 */
#include "app/embedded_resources.h"

namespace velmaroon {

std::span<const unsigned char> embeddedResource(std::string_view name) {
    for (std::size_t i = 0; i < embeddedResourceCount; ++i)
        if (name == embeddedResources[i].name) return {embeddedResources[i].data, embeddedResources[i].size};
    return {};
}

}  // namespace velmaroon
