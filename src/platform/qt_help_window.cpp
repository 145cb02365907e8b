/*
 * Shows the help pages as HTML in a single text browser window, made at first use and then reused.
 * The show functions each build a page and hand it to showHelpHtml with a number to remember: the
 * panel's own, or -1, -2 and -3 for the index, the contents and the help on help. Links in a page
 * come back to the same functions, so following one replaces the page and keeps the window title.
 */
#include "platform/qt_platform_internal.h"

#include <QApplication>
#include <QTextBrowser>
#include <algorithm>

#include "platform/help_pages.h"

#include "platform/qt_text.h"

namespace velmaroon {

bool QtPlatform::hasHelpPages() { return !helpPages().empty(); }

void QtPlatform::showHelpHtml(const QString& html, std::string_view windowTitle, int panel) {
    if (!helpWindow_) {
        auto* browser = new QTextBrowser;
        browser->setWindowFlag(Qt::Window);
        // The links are commands such as "panel:12", not documents; the browser would otherwise
        // try to load them itself.
        browser->setOpenLinks(false);
        browser->resize(560, 440);
        QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& url) {
            const QString s = url.toString();
            // Cuts off the six characters of "panel:", so "panel:12" opens panel 12. A number
            // without a page changes nothing, since showHelpPanel returns early.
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
    // Qt applies a new modality only when a window is shown afresh, hence the hide before it and
    // the show below.
    if (browser->windowModality() != wanted) {
        browser->hide();
        browser->setWindowModality(wanted);
    }
    browser->setWindowTitle(QString::fromUtf8(windowTitle.data(), static_cast<qsizetype>(windowTitle.size())));
    browser->setHtml(html);
    helpPanelShown_ = panel;
    browser->show();
    browser->raise();
}

namespace {
// Title and body go in as HTML, unescaped. Passing both to one arg call fills them in together, so
// a "%2" within the title is not taken for a placeholder.
QString pageHtml(const char* title, const char* body) {
    return QStringLiteral(
               "<html><body><h2>%1</h2>%2<hr><p><a href=\"contents\">Inhoud</a> &middot; "
               "<a href=\"index\">Index</a></p></body></html>")
        .arg(QString::fromUtf8(title), QString::fromUtf8(body));
}
}  // namespace

void QtPlatform::showHelpPanel(int panel, std::string_view windowTitle) {
    const HelpPage* page = helpPage(panel);
    if (!page) return;
    showHelpHtml(pageHtml(page->title, page->body), windowTitle, panel);
}

void QtPlatform::showHelpIndex(std::string_view windowTitle) {
    // Sorts pointers, so the order of the page table itself does not change.
    std::vector<const HelpPage*> pages;
    for (const HelpPage& p : helpPages()) pages.push_back(&p);
    std::sort(pages.begin(), pages.end(), [](const HelpPage* a, const HelpPage* b) {
        return QString::fromUtf8(a->title).compare(QString::fromUtf8(b->title), Qt::CaseInsensitive) < 0;
    });
    QString list = "<ul>";
    for (const HelpPage* p : pages)
        list += QStringLiteral("<li><a href=\"panel:%1\">%2</a></li>").arg(p->panel).arg(QString::fromUtf8(p->title));
    list += "</ul>";
    // The temporary UTF-8 bytes live until the end of this statement, long enough for pageHtml to
    // copy them.
    showHelpHtml(pageHtml("Help Index", list.toUtf8().constData()), windowTitle, -1);
}

void QtPlatform::showHelpContents(std::string_view windowTitle) {
    showHelpHtml(pageHtml("Algemene Help", helpContentsBody()), windowTitle, -2);
}

void QtPlatform::showHelpOnHelp(std::string_view windowTitle) {
    showHelpHtml(pageHtml("Help Gebruiken", helpOnHelpBody()), windowTitle, -3);
}

}  // namespace velmaroon
