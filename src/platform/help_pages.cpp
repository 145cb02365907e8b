#include "platform/help_pages.h"

#include <cctype>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/help_files.h"

namespace velmaroon {

namespace {

// The pages read from the help files once: a file begins with the page's title as
// "<title>...</title>" on a line of its own, the body follows (without the file's
// last line end, which would show as a space before what follows). A file named by a
// number is the page of that help panel.
struct Library {
    std::vector<HelpPage> pages;  // in panel order (the files' name order)
    const char* contents = "";
    const char* usingHelp = "";
    std::deque<std::string> texts;  // what the pages point into
};

const Library& library() {
    static const Library lib = [] {
        Library l;
        for (const HelpFile* f = helpFiles; f->name; ++f) {
            std::string_view text(reinterpret_cast<const char*>(f->data), f->size);
            std::string title;
            constexpr std::string_view open = "<title>", close = "</title>";
            if (text.starts_with(open)) {
                const std::size_t end = text.find(close);
                if (end != std::string_view::npos) {
                    title = std::string(text.substr(open.size(), end - open.size()));
                    text.remove_prefix(end + close.size());
                    if (text.starts_with('\n')) text.remove_prefix(1);
                }
            }
            while (text.ends_with('\n')) text.remove_suffix(1);
            const std::string_view name(f->name);
            const std::string_view stem = name.substr(0, name.find('.'));
            const char* body = l.texts.emplace_back(text).c_str();
            if (stem == "contents") {
                l.contents = body;
            } else if (stem == "using_help") {
                l.usingHelp = body;
            } else if (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.front()))) {
                const char* t = l.texts.emplace_back(std::move(title)).c_str();
                l.pages.push_back(HelpPage{std::stoi(std::string(stem)), t, body});
            }
        }
        return l;
    }();
    return lib;
}

}  // namespace

std::span<const HelpPage> helpPages() { return library().pages; }

const HelpPage* helpPage(int panel) {
    for (const HelpPage& p : library().pages)
        if (p.panel == panel) return &p;
    return nullptr;
}

const char* helpContentsBody() { return library().contents; }
const char* helpOnHelpBody() { return library().usingHelp; }

}  // namespace velmaroon
