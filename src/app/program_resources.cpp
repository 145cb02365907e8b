#include "app/program_resources.h"

#include <vector>

#include "runtime/windows.h"

namespace velmaroon {

namespace {

struct Gathered {
    std::vector<WindowTemplate> windows;
    std::vector<MenuTemplate> menus;
    std::vector<AcceleratorTable> accelerators;
    std::vector<PictureResource> pictures;
    ModuleResources module;
};

Gathered& gathered() {
    static Gathered g = [] {
        Gathered made;
        // Room for every table of the program, so that a template being loaded never
        // moves while a dialog hands over more of them.
        made.windows.reserve(128);
        made.menus.reserve(16);
        made.accelerators.reserve(16);
        made.pictures.reserve(128);
        return made;
    }();
    return g;
}

template <class T, class Same>
void addAll(std::vector<T>& into, std::span<const T> from, Same same) {
    for (const T& item : from) {
        bool present = false;
        for (const T& old : into)
            if (same(old, item)) present = true;
        if (!present) into.push_back(item);
    }
}

}  // namespace

void useProgramResources(const ModuleResources& part) {
    Gathered& g = gathered();
    addAll(g.windows, part.windows, [](const WindowTemplate& a, const WindowTemplate& b) { return a.id == b.id; });
    addAll(g.menus, part.menus, [](const MenuTemplate& a, const MenuTemplate& b) { return a.id == b.id; });
    addAll(g.accelerators, part.accelerators,
           [](const AcceleratorTable& a, const AcceleratorTable& b) { return a.id == b.id; });
    // An icon and a bitmap may share an id.
    addAll(g.pictures, part.pictures, [](const PictureResource& a, const PictureResource& b) {
        return a.id == b.id && (a.type == PictureType::Bitmap) == (b.type == PictureType::Bitmap);
    });
    g.module = ModuleResources(g.windows, g.menus, g.accelerators, g.pictures);
    // Installed every time: the window system forgets it when it is reset.
    setProgramResources(g.module);
}

const ModuleResources& programResources() { return gathered().module; }

}  // namespace velmaroon
