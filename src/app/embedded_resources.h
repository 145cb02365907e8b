#pragma once
// The program's own pictures (icons, the start-screen picture, the built-in
// map), compiled into the program from the files of src/app/resources.
#include <cstddef>
#include <span>
#include <string_view>

namespace velmaroon {

struct EmbeddedResource {
    const char* name;  // file name below resources/, e.g. "icons/1000_wheel.ico"
    const unsigned char* data;
    std::size_t size;  // bytes
};

extern const EmbeddedResource embeddedResources[];  // ended by an entry with name nullptr
extern const std::size_t embeddedResourceCount;

// The bytes of the resource file with that name; empty when there is none.
std::span<const unsigned char> embeddedResource(std::string_view name);

}  // namespace velmaroon
