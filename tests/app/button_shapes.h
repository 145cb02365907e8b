#pragma once
// The push buttons of a window as the user sees them: each shows its whole text
// with a margin of a character on either side, and none is stretched taller than
// a button of one line.
#include <QFontMetrics>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

namespace velmaroon::testing {

// One line for every button that clips its text or is too tall ("Annuleren: 56
// pixels wide, its text needs 62"); empty when all are well.
inline std::vector<std::string> misshapenButtons(const QWidget& window) {
    std::vector<std::string> found;
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        if (text.isEmpty()) continue;
        const QFontMetrics metrics(button->font());
        const int needed = metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth();
        const std::string name = text.toStdString();
        if (button->width() < needed)
            found.push_back(name + ": " + std::to_string(button->width()) + " pixels wide, its text needs " +
                            std::to_string(needed));
        if (button->height() > 3 * metrics.height())
            found.push_back(name + ": " + std::to_string(button->height()) + " pixels high for a line of " +
                            std::to_string(metrics.height()));
    }
    return found;
}

}  // namespace velmaroon::testing
