#pragma once
// The program's own resources (module 0): the templates of every window and dialog,
// the main menu and the pictures, gathered from the modules that define them. A
// dialog hands its templates over before it is loaded; handing the same ones over
// again changes nothing, so each dialog can do it every time it opens:
//
//   constexpr WindowTemplate aboutTemplates[] = {{3080, TemplateKind::Dialog, ...}};
//   useProgramResources(ModuleResources{aboutTemplates});
//   prepareWindow(aboutBox, 3080, "Dialog", aboutProcedure);
#include "runtime/templates.h"

namespace velmaroon {

// Adds the windows, menus, accelerators and pictures of `part` (kept by reference:
// static tables only) to the program's resources and installs them as module 0
// of the window system. An id already present keeps its first definition.
void useProgramResources(const ModuleResources& part);

// Everything gathered so far.
const ModuleResources& programResources();

}  // namespace velmaroon
