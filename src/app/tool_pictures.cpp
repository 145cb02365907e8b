#include "app/tool_pictures.h"

#include "runtime/image.h"

namespace velmaroon {

void registerProgramPictures() {
    for (const ProgramPicture& p : programPictures()) registerImageResource(p.id, p.os2Icon);
}

}  // namespace velmaroon
