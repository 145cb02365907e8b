#include <gtest/gtest.h>

#include "runtime/help.h"
#include "runtime/templates.h"

namespace velmaroon {
namespace {

TEST(Templates, ControlKindsReportTheirKindTextAndClass) {
    const struct {
        ControlKind kind;
        const char* name;
        ControlClass cls;
    } cases[] = {
        {ControlKind::PushButton, "Push Button", ControlClass::Button},
        {ControlKind::AutoCheckBox, "Checkbox", ControlClass::Button},
        {ControlKind::RadioButton, "Radio Button", ControlClass::Button},
        {ControlKind::AutoThreeState, "3-State Checkbox", ControlClass::Button},
        {ControlKind::UserButton, "User Button", ControlClass::Button},
        {ControlKind::DropDownList, "Combobox", ControlClass::ComboBox},
        {ControlKind::EntryField, "Entry Field", ControlClass::EntryField},
        {ControlKind::ListBox, "Listbox", ControlClass::ListBox},
        {ControlKind::VertScrollBar, "Vert. Scrollbar", ControlClass::ScrollBar},
        {ControlKind::HorzScrollBar, "Horz. Scrollbar", ControlClass::ScrollBar},
        {ControlKind::StaticText, "Static Text", ControlClass::Static},
        {ControlKind::GroupBox, "Group Box", ControlClass::Static},
        {ControlKind::Icon, "Icon", ControlClass::Static},
        {ControlKind::Bitmap, "Bitmap", ControlClass::Static},
        {ControlKind::SystemIcon, "System Icon", ControlClass::Static},
        {ControlKind::HalftoneFrame, "Rectangle", ControlClass::Static},
        {ControlKind::BackgroundRect, "Rectangle", ControlClass::Static},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(controlKindName(c.kind), c.name);
        EXPECT_EQ(controlClassOf(c.kind), c.cls) << c.name;
    }
}

TEST(Templates, PictureTextsAndMnemonics) {
    EXPECT_EQ(pictureNumber("#1003"), 1003);
    EXPECT_EQ(pictureNumber("#0"), 0);
    for (const char* bad : {"", "#", "1003", "#10a", "# 12", "#99999999"}) EXPECT_EQ(pictureNumber(bad), -1) << bad;
    EXPECT_EQ(mnemonicOf("~Naam"), 'n');
    EXPECT_EQ(mnemonicOf("Pl~aats"), 'a');
    EXPECT_EQ(mnemonicOf("Naam"), 0);
    EXPECT_EQ(mnemonicOf("Naam~"), 0);
}

constexpr ControlTemplate noControls[] = {{1, ControlKind::StaticText, "", 0, 0, 1, 1}};
constexpr WindowTemplate windows[] = {{7, TemplateKind::Dialog, "a", 0, 0, 10, 10, 0, nullptr, noControls}};
constexpr std::uint32_t pixel[1] = {0};
constexpr PictureResource pictures[] = {{7, PictureType::Icon, 1, 1, pixel}, {8, PictureType::Bitmap, 1, 1, pixel}};
constexpr ModuleResources module{windows, {}, {}, pictures};

TEST(Templates, ResourcesAreFoundByIdAndType) {
    EXPECT_EQ(findWindowTemplate(module, 7), &windows[0]);
    EXPECT_EQ(findWindowTemplate(module, 8), nullptr);
    EXPECT_EQ(findMenuTemplate(module, 7), nullptr);
    EXPECT_EQ(findPicture(module, 7, PictureType::Icon), &pictures[0]);
    EXPECT_EQ(findPicture(module, 7, PictureType::Pointer), &pictures[0]);  // icons and pointers are one kind
    EXPECT_EQ(findPicture(module, 7, PictureType::Bitmap), nullptr);
    EXPECT_EQ(findPicture(module, 8, PictureType::Bitmap), &pictures[1]);
}

TEST(Help, TheTableLinksControlsToPanelsAndElseToTheWindowsPanel) {
    const struct {
        int window, control, panel;
    } cases[] = {
        {3000, 3002, 5007}, {3000, 2, 5022},    {3000, 2024, 5033}, {3000, 4711, 5000}, {3043, 3052, 5010},
        {3043, 3044, 5003}, {3085, 3051, 5009}, {3012, 3013, 5009}, {3080, 3023, 0},    {1007, 0, 5017},
        {9999, 1, 0},       {3090, 3091, 5009}, {3000, 3012, 5038}, {3000, 2031, 5036}, {3000, 2032, 5037},
        {3100, 3101, 5036}, {1003, 3053, 5035}, {1003, 3054, 5035}, {1003, 3023, 5008}, {3000, 2037, 5039},
        {3000, 2038, 5039}, {3200, 3201, 5039}, {3210, 3211, 5039},
    };
    for (const auto& c : cases) EXPECT_EQ(helpPanelFor(c.window, c.control), c.panel) << c.window << " " << c.control;
    ASSERT_EQ(helpTable().size(), 18u);
    for (const HelpTableEntry& e : helpTable()) {
        EXPECT_GE(e.subtable, 4001);
        EXPECT_LE(e.subtable, 4019);
    }
    EXPECT_EQ(helpEntryFor(3080)->subtable, 4013);
    const std::vector<std::uint16_t> words = helpTableWords();
    ASSERT_EQ(words.size(), 18u * 4 + 1);
    EXPECT_EQ((std::vector<std::uint16_t>(words.begin(), words.begin() + 8)),
              (std::vector<std::uint16_t>{3000, 4001, 0xFFFF, 5000, 3012, 4002, 0xFFFF, 5009}));
    EXPECT_EQ(words.back(), 0);
    EXPECT_EQ(helpSubtableWords(4006),
              (std::vector<std::uint16_t>{2, 3050, 5009, 3051, 5009, 3052, 5010, 3053, 5011, 0}));
    EXPECT_EQ(helpSubtableWords(4004), (std::vector<std::uint16_t>{2, 3053, 5035, 3054, 5035, 0}));
    EXPECT_TRUE(helpSubtableWords(4012).empty());
    EXPECT_EQ(helpEntryFor(3000)->items.size(), 44u);
}

}  // namespace
}  // namespace velmaroon
