// Drawing through the surface of a frame client: the same pixels as on an image,
// each surface of a client in its own colours, and after a resize onto the new
// backing image.
#include <QImage>

#include "fixture.h"
#include "analysis/output_view.h"
#include "analysis/views.h"
#include "base/draw_target.h"
#include "engine/chart.h"
#include "platform/painter_target.h"
#include "platform/qt_platform_internal.h"
#include "platform/window_surface.h"
#include "runtime/messages.h"
#include "runtime/templates.h"
#include "runtime/window.h"
#include "state/app_state.h"
#include "support/reference_chart.h"
#include "view_inputs/view_inputs.h"

namespace velmaroon::testing {
namespace {

constexpr WindowTemplate surfaceWindows[] = {
    {300, TemplateKind::Frame, "Tekenen", 10, 10, 200, 150, frame::standard, "SurfaceFrame", {}},
};
const ModuleResources surfaceModule{surfaceWindows};

WindowDescriptor frameWindow;
MessageResult surfaceProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return defaultProcessing(w, m, a, b);
}

class WindowSurfaces : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        setProgramResources(surfaceModule);
        registerWindowClass("SurfaceFrame", surfaceProcedure);
        prepareWindow(frameWindow, 300, "Frame", nullptr);
        ASSERT_TRUE(loadWindow(frameWindow, desktopDescriptor()));
        setProperty(frameWindow, property::width, 720);
        setProperty(frameWindow, property::height, 640);
        setProperty(frameWindow, property::visible, 1);
        processPendingEvents();
    }
    QImage backing() {
        finishWindowDrawing(frameWindow.client);
        return QtPlatform::instance()->backingImage(frameWindow.client)->convertToFormat(QImage::Format_RGB32);
    }
    QRgb pixel(int x, int y) {  // device units: y from the lower edge
        const QImage image = backing();
        return image.pixel(x, image.height() - 1 - y) & 0xFFFFFF;
    }
};

void fill(DrawTarget& target, int width, int height, std::uint32_t rgb) {
    target.setColour(rgb);
    target.moveTo(0, 0);
    target.box(width - 1, height - 1, 0, true);
    target.setColour(0x000000);
}

TEST_F(WindowSurfaces, EveryViewLooksOnTheWindowAsOnAnImage) {
    const QSize size = QtPlatform::instance()->backingImage(frameWindow.client)->size();
    std::unique_ptr<DrawTarget> surface = createWindowSurface(frameWindow.client);
    ASSERT_NE(surface, nullptr);
    AppState state;
    initialiseState(state);
    state.page.clientWidth = size.width(), state.page.clientHeight = size.height();
    state.page.scaleTenths = 8;
    state.page.toolbarWidth = 0;
    state.settings.showHypotheticals = 1;
    state.natalChart = referenceChart();
    computeChart(state.natalChart);
    state.natalChart.status = validStatus;
    state.workChart = state.natalChart;
    const OutputView views[] = {Report, Wheel, Aspects, Midpoints, Legend};
    for (const OutputView view : views) {
        SCOPED_TRACE(view);
        state.currentView = view;
        PainterImageTarget image(size.width(), size.height());
        // The view leaves the lowest row alone: both begin white.
        fill(image, size.width(), size.height(), 0xFFFFFF);
        fill(*surface, size.width(), size.height(), 0xFFFFFF);
        state.drawSurface = &image;
        drawCurrentView(drawContextOf(state), viewsInputOf(state));
        state.drawSurface = surface.get();
        drawCurrentView(drawContextOf(state), viewsInputOf(state));
        const QImage expected = image.image().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = backing();
        ASSERT_EQ(drawn.size(), expected.size());
        long differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) differing += drawn.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(WindowSurfaces, TwoSurfacesOfOneClientDrawInTheirOwnColoursWhenInterleaved) {
    std::unique_ptr<DrawTarget> red = createWindowSurface(frameWindow.client);
    std::unique_ptr<DrawTarget> blue = createWindowSurface(frameWindow.client);
    ASSERT_TRUE(red && blue);
    fill(*red, 400, 300, 0xFFFFFF);
    red->setColour(0xFF0000);
    blue->setColour(0x0000FF);
    // Each surface sets its colour once; the calls alternate. Filled boxes take
    // their colour from the surface itself, lines from the shared painter's pen.
    for (int i = 0; i < 4; ++i) {
        DrawTarget& s = i % 2 == 0 ? *red : *blue;
        s.moveTo(10, 20 + 20 * i);
        s.box(60, 30 + 20 * i, 0, true);
        s.line(70 + 10 * i, 20, 70 + 10 * i, 60);
    }
    red->setLineWidth(LineWidth::Thick);
    red->line(100, 100, 200, 100);
    blue->setColour(0x00FF00);
    blue->moveTo(100, 150);
    blue->box(150, 160, 0, true);
    blue->line(160, 150, 160, 170);
    red->moveTo(100, 200);
    red->box(150, 210, 0, true);
    red->setLineWidth(LineWidth::Normal);
    red->line(160, 200, 160, 220);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pixel(70 + 10 * i, 40), i % 2 == 0 ? 0xFF0000u : 0x0000FFu) << i;
    EXPECT_EQ(pixel(160, 160), 0x00FF00u);
    EXPECT_EQ(pixel(160, 210), 0xFF0000u);
    EXPECT_EQ(pixel(30, 25), 0xFF0000u);
    EXPECT_EQ(pixel(30, 45), 0x0000FFu);
    EXPECT_EQ(pixel(30, 65), 0xFF0000u);
    EXPECT_EQ(pixel(30, 85), 0x0000FFu);
    EXPECT_EQ(pixel(150, 100), 0xFF0000u);
    EXPECT_EQ(pixel(120, 155), 0x00FF00u);
    EXPECT_EQ(pixel(120, 205), 0xFF0000u);
    // Drawn in a later repaint, after the painter was put away, the colours hold.
    blue->line(310, 20, 310, 40);
    red->line(340, 20, 340, 40);
    EXPECT_EQ(pixel(310, 30), 0x00FF00u);
    EXPECT_EQ(pixel(340, 30), 0xFF0000u);
}

TEST_F(WindowSurfaces, AResizeBetweenTwoCallsDrawsOnTheNewImage) {
    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        setProperty(frameWindow, property::visible, visible ? 1 : 0);
        processPendingEvents();
        std::unique_ptr<DrawTarget> surface = createWindowSurface(frameWindow.client);
        ASSERT_NE(surface, nullptr);
        fill(*surface, 800, 800, 0xFFFFFF);
        surface->setColour(0xFF0000);
        surface->moveTo(10, 10);
        surface->box(30, 30, 0, true);
        const int width = int(getProperty(frameWindow, property::width));
        setProperty(frameWindow, property::width, width + 80);
        setProperty(frameWindow, property::height, int(getProperty(frameWindow, property::height)) + 60);
        // Drawn where only the larger image has room: near its upper right corner.
        const QWidget* clientWidget = QtPlatform::instance()->widget(frameWindow.client);
        const int top = clientWidget->height(), right = clientWidget->width();
        surface->moveTo(right - 30, top - 30);
        surface->box(right - 10, top - 10, 0, true);
        const QImage image = backing();
        EXPECT_EQ(image.width(), right);
        EXPECT_GE(image.width(), width + 80 - 10);
        EXPECT_EQ(pixel(20, 20), 0xFF0000u);  // kept at its distance from the lower edge
        EXPECT_EQ(pixel(right - 20, top - 20), 0xFF0000u);
        setProperty(frameWindow, property::width, width);
        setProperty(frameWindow, property::height, int(getProperty(frameWindow, property::height)) - 60);
    }
}

TEST_F(WindowSurfaces, AWindowResizedWhileHiddenKeepsWhatEverySizeInBetweenKept) {
    setProperty(frameWindow, property::visible, 0);
    processPendingEvents();
    std::unique_ptr<DrawTarget> surface = createWindowSurface(frameWindow.client);
    ASSERT_NE(surface, nullptr);
    const int height = int(getProperty(frameWindow, property::height));
    const int client = QtPlatform::instance()->widget(frameWindow.client)->height();
    fill(*surface, 800, 800, 0xFFFFFF);
    surface->setColour(0xFF0000);
    surface->moveTo(10, 10);  // low: kept by every size
    surface->box(30, 30, 0, true);
    surface->moveTo(10, client - 30);  // high: above the smaller size in between
    surface->box(30, client - 10, 0, true);
    setProperty(frameWindow, property::height, height - 100);
    setProperty(frameWindow, property::height, height + 40);
    const QColor window = QtPlatform::instance()->widget(frameWindow.client)->palette().color(QPalette::Window);
    EXPECT_EQ(pixel(20, 20), 0xFF0000u);
    EXPECT_EQ(pixel(20, client - 20), window.rgb() & 0xFFFFFF);
    EXPECT_EQ(pixel(20, client + 20), window.rgb() & 0xFFFFFF);  // new room at the top
    setProperty(frameWindow, property::height, height);
}

}  // namespace
}  // namespace velmaroon::testing
