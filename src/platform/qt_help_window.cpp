/*
 * Shows the program's help in a single text browser window that is made on first use and then
 * reused. The panel, index, contents and help-on-help methods each build a page with pageHtml and
 * hand it to showHelpHtml, and links clicked in that page lead back to the first three.
 * helpPanelShown_ keeps the number of the panel on display, or -1, -2 or -3 for the index, the
 * contents and the help on help.
 */
#include "platform/qt_platform_internal.h"

#include <QApplication>
#include <QScreen>
#include <QTextBrowser>
#include <algorithm>

#include "platform/help_pages.h"

#include "platform/qt_text.h"
#include "runtime/window.h"

namespace velmaroon {

// Centres the window, frame included, over the main one, pushes it inside the available area and
// returns the inner rectangle without the frame, as setGeometry expects. A size of 600 x 400 with
// a frame of 4 at the sides and bottom and 30 on top is placed as 608 x 434.
QRect helpWindowGeometry(const QRect& mainFrame, const QMargins& frame, QSize size, const QRect& available) {
    // Cutting the size to the available area first also keeps the upper bound of each clamp below
    // from falling under its lower bound, which std::clamp does not allow.
    const QSize outer(std::min(size.width() + frame.left() + frame.right(), available.width()),
                      std::min(size.height() + frame.top() + frame.bottom(), available.height()));
    QRect place(QPoint(0, 0), outer);
    place.moveCenter(mainFrame.center());
    place.moveLeft(std::clamp(place.left(), available.left(), available.left() + available.width() - outer.width()));
    place.moveTop(std::clamp(place.top(), available.top(), available.top() + available.height() - outer.height()));
    return place.marginsRemoved(frame);
}

bool QtPlatform::hasHelpPages() { return !helpPages().empty(); }

void QtPlatform::showHelpHtml(const QString& html, std::string_view windowTitle, int panel) {
    if (!helpWindow_) {
        auto* browser = new QTextBrowser;
        browser->setWindowFlag(Qt::Window);
        // The links are the program's own words, not addresses, so the browser must not try to
        // load them itself.
        browser->setOpenLinks(false);
        browser->resize(helpWindowSize);
        // "panel:12" loses its first six characters and opens panel 12. The current window title
        // is passed on so that it survives the jump; other links do nothing.
        QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& url) {
            const QString s = url.toString();
            if (s.startsWith("panel:")) showHelpPanel(s.mid(6).toInt(), helpWindow_->windowTitle().toStdString());
            else if (s == "index") showHelpIndex(helpWindow_->windowTitle().toStdString());
            else if (s == "contents") showHelpContents(helpWindow_->windowTitle().toStdString());
        });
        helpWindow_ = browser;
    }
    auto* browser = static_cast<QTextBrowser*>(helpWindow_.data());
    // Over a running dialog the help window must be modal itself to be usable.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted = modal && modal != browser ? Qt::ApplicationModal : Qt::NonModal;
    // The toolkit applies a new modality only to a hidden window. Hiding it also means that it is
    // placed afresh below.
    if (browser->windowModality() != wanted) {
        browser->hide();
        browser->setWindowModality(wanted);
    }
    browser->setWindowTitle(QString::fromUtf8(windowTitle.data(), static_cast<qsizetype>(windowTitle.size())));
    browser->setHtml(html);
    helpPanelShown_ = panel;
    // A help window the user has open stays where it is; one that opens comes up
    // over the main window, all of it on the screen.
    if (!browser->isVisible()) {
        const QWidget* main = widget(application().mainWindow);
        if (!main || !main->isVisible()) main = QApplication::activeWindow();
        if (main && main != browser && main->screen()) {
            // The frame widths are the differences between the main window's outer and inner
            // rectangles; they stand in for the help window's own frame, which is not known before
            // it is shown.
            const QMargins frame(main->geometry().left() - main->frameGeometry().left(),
                                 main->geometry().top() - main->frameGeometry().top(),
                                 main->frameGeometry().right() - main->geometry().right(),
                                 main->frameGeometry().bottom() - main->geometry().bottom());
            browser->setGeometry(
                helpWindowGeometry(main->frameGeometry(), frame, helpWindowSize, main->screen()->availableGeometry()));
        }
    }
    browser->show();
    browser->raise();
}

namespace {
// Title and body are inserted as HTML, without escaping. Both go into one arg call, so a "%1" or
// "%2" inside the title is not taken for a place to fill.
QString pageHtml(const char* title, const char* body) {
    return QStringLiteral(
               "<html><body><h2>%1</h2>%2<hr><p><a href=\"contents\">Inhoud</a> &middot; "
               "<a href=\"index\">Index</a></p></body></html>")
        .arg(QString::fromUtf8(title), QString::fromUtf8(body));
}
}  // namespace

// An unknown panel number leaves the help window as it was.
void QtPlatform::showHelpPanel(int panel, std::string_view windowTitle) {
    const HelpPage* page = helpPage(panel);
    if (!page) return;
    showHelpHtml(pageHtml(page->title, page->body), windowTitle, panel);
}

void QtPlatform::showHelpIndex(std::string_view windowTitle) {
    // Pointers are sorted, so the table of pages keeps its own order.
    std::vector<const HelpPage*> pages;
    for (const HelpPage& p : helpPages()) pages.push_back(&p);
    std::sort(pages.begin(), pages.end(), [](const HelpPage* a, const HelpPage* b) {
        return QString::fromUtf8(a->title).compare(QString::fromUtf8(b->title), Qt::CaseInsensitive) < 0;
    });
    QString list = "<ul>";
    for (const HelpPage* p : pages)
        list += QStringLiteral("<li><a href=\"panel:%1\">%2</a></li>").arg(p->panel).arg(QString::fromUtf8(p->title));
    list += "</ul>";
    showHelpHtml(pageHtml("Help Index", list.toUtf8().constData()), windowTitle, -1);
}

void QtPlatform::showHelpContents(std::string_view windowTitle) {
    showHelpHtml(pageHtml("Algemene Help", helpContentsBody()), windowTitle, -2);
}

void QtPlatform::showHelpOnHelp(std::string_view windowTitle) {
    showHelpHtml(pageHtml("Help Gebruiken", helpOnHelpBody()), windowTitle, -3);
}

}  // namespace velmaroon
