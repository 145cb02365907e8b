#pragma once
// The push buttons of a window as the user sees them: each shows its whole text
// with a margin of a character on either side, none is stretched taller than a
// button of one line, and two of a row stand apart.
#include <QFontMetrics>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <string>
#include <utility>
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

// One line for every two buttons of a row with less than 3 pixels between them
// ("Save | Wijzigen: 0 pixels apart"), so that they read as two; empty when all
// stand apart.
inline std::vector<std::string> crowdedButtons(const QWidget& window) {
    std::vector<std::pair<QRect, std::string>> buttons;
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(&window)) continue;
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        buttons.emplace_back(QRect(button->mapTo(&window, QPoint(0, 0)), button->size()), text.toStdString());
    }
    std::vector<std::string> found;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const QRect& a = buttons[i].first;
            const QRect& b = buttons[j].first;
            if (a.bottom() < b.top() || b.bottom() < a.top()) continue;  // not on one row
            const int apart = std::max(b.left() - a.right(), a.left() - b.right()) - 1;
            if (apart < 3)
                found.push_back(buttons[i].second + " | " + buttons[j].second + ": " + std::to_string(apart) +
                                " pixels apart");
        }
    return found;
}

}  // namespace velmaroon::testing
