// The about box (template 3080), shown by "Info".
#include <vector>

#include "pictures/start_picture.h"
#include "analysis/views.h"
#include "app/commands.h"
#include "state/app_state.h"
#include "app/dialog_centring.h"
#include "app/main_window.h"
#include "app/program_resources.h"
#include "base/image.h"
#include "runtime/windows.h"
#include "runtime/messages.h"
#include "runtime/templates.h"
#include "runtime/window.h"

namespace velmaroon {

namespace {

constexpr int aboutTemplate = about::templateId;
using about::okButton;

constexpr ControlTemplate aboutControls[] = {
    {0, ControlKind::Bitmap, "#1010", 6, 6, 159, 96},
    {0, ControlKind::StaticText, programTitleLine, 8, 164, 300, 16, style::centred},
    {0, ControlKind::StaticText, "Swiss Ephemeris van Astrodienst (astro.com/swisseph), AGPL-3.0", 8, 140, 300, 12},
    {0, ControlKind::StaticText, "Atlas: plaatsen uit GeoNames (geonames.org), CC BY 4.0", 8, 124, 240, 12},
    {0, ControlKind::StaticText, "Licentie: GNU AGPL-3.0-or-later (zie LICENSE)", 8, 108, 240, 12},
    {okButton, ControlKind::PushButton, "OK", 256, 6, 49, 14, style::tabStop | style::defaultButton},
};
constexpr WindowTemplate aboutTemplates[] = {
    {aboutTemplate, TemplateKind::Dialog, "Over Velmaroon", 69, 38, 314, 184,
     frame::titleBar | frame::systemMenu | frame::dialogBorder, nullptr, aboutControls},
};

// The program's picture (bitmap 1010) as the pixels a template picture carries:
// rows from the top.
std::span<const PictureResource> aboutPictures() {
    static std::vector<std::uint32_t> pixels;
    static std::vector<PictureResource> pictures;
    if (pictures.empty()) {
        registerStartPicture();
        const Image picture = imageFromResource(BitmapImage, startPictureId);
        if (const ImagePixels* p = picture.pixels(); p && p->width > 0 && p->height > 0) {
            pixels.resize(std::size_t(p->width) * p->height);
            for (int y = 0; y < p->height; ++y)
                for (int x = 0; x < p->width; ++x)
                    pixels[std::size_t(p->height - 1 - y) * p->width + x] = p->argb[std::size_t(y) * p->width + x];
            pictures.emplace_back(startPictureId, PictureType::Bitmap, p->width, p->height, pixels.data());
        }
    }
    return pictures;
}

}  // namespace

void showAboutBox(AppState& state) {
    useProgramResources(ModuleResources(aboutTemplates, {}, {}, aboutPictures()));
    // The box is an object of this command: its descriptor and its handlers.
    WindowDescriptor aboutBox;
    const WindowHandlers handlers =
        WindowHandlers(&aboutBox).onLoaded([&] { centreOverMainWindow(aboutBox); }).onCommand([&](int id) {
            if (id != okButton) return;
            state.surfaceStale = true;
            closeWindow(aboutBox, 0);
        });
    prepareWindow(aboutBox, aboutTemplate, "Dialog", handlers);
    if (!loadWindow(aboutBox, mainWindow())) return;
    runModal(aboutBox);
    if (windowExists(aboutBox.window)) destroyWindow(aboutBox);
    redrawCurrentView(state);
}

}  // namespace velmaroon
