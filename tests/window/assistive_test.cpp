// The lists and buttons as an assistive tool drives them (a screen reader, switch access):
// through the accessible interfaces that Qt gives AT-SPI, with no key or mouse event.
#include <functional>

#include "shown_window.h"
#include "table_rows.h"

namespace velmora::test {
namespace {

QString qt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Counts the runs of a list's click step from now on.
class ClickSteps {
public:
    ClickSteps(Form1& form, Id list) : step_(form.control(list).click_step)
    {
        form.control(list).click_step = [this] {
            ++runs;
            if (step_)
                step_();
        };
    }
    int runs = 0;

private:
    std::function<void()> step_;
};

// A selection of a list entry by an assistive tool runs the list's click step once, as a
// mouse click on the entry does, or is put back when the form refuses it (a hidden list).
TEST(AssistiveLists, ASelectionRunsTheClickStepOnceOrIsPutBack)
{
    struct How {
        const char* name;
        void (*select)(ShownWindow&, Id, int row);
    };
    const How toggle{"Toggle on the entry", [](ShownWindow& w, Id id, int row) {
                         w.act(w.accessibleEntry(id, row), QStringLiteral("Toggle"));
                     }};
    const How add_row{"addRowSelection", [](ShownWindow& w, Id id, int row) {
                          QAccessibleInterface* list = w.accessible(id);
                          ASSERT_NE(list->tableInterface(), nullptr);
                          EXPECT_TRUE(list->tableInterface()->selectRow(row));
                      }};
    const How mouse{"a mouse click",
                    [](ShownWindow& w, Id id, int row) { w.clickEntry(id, w.list(id)->item(row)->text()); }};
    struct Case {
        const char* what;
        Id list;
        int row;
        int steps; // runs of the click step: one for a selection, none for one put back
        void (*prepare)(ShownWindow&);
        void (*check)(ShownWindow&); // what the click step showed, and what follows from it
    };
    const Case cases[] = {
        {"Elf/male, then a background applied to it", Id::Race_Selection, 2, 1, nullptr,
         [](ShownWindow& w) {
             EXPECT_EQ(w.shown(Id::background_explanations), qt(race_row(2).description));
             w.doubleClickEntry(Id::Background_Selection, QStringLiteral("No Background"));
             EXPECT_EQ(w.shown(Id::Current_race), QStringLiteral("Elf/male"));
             EXPECT_EQ(w.list(Id::Race_Selection)->currentItem()->text(), QStringLiteral("Elf/male"));
         }},
        {"the race already selected, after a background's description", Id::Race_Selection, 11, 1,
         [](ShownWindow& w) { w.clickEntry(Id::Background_Selection, QStringLiteral("Army Training")); },
         [](ShownWindow& w) { EXPECT_EQ(w.shown(Id::background_explanations), qt(race_row(11).description)); }},
        {"spell 2", Id::Spell_list, 2, 1, nullptr,
         [](ShownWindow& w) { EXPECT_EQ(w.shown(Id::background_explanations), qt(spell(0, 2).description)); }},
        {"college 3, then a spell of it bought", Id::Magick_list, 3, 1, nullptr,
         [](ShownWindow& w) {
             QStringList earth;
             for (const std::string& name : spell_names(3))
                 earth << QString::fromStdString(name);
             EXPECT_EQ(w.items(Id::Spell_list), earth);
             w.doubleClickEntry(Id::Spell_list, earth.front());
             EXPECT_EQ(w.items(Id::purchased), QStringList{earth.front()});
         }},
        {"an entry of the hidden schematic list", Id::Schematic_list, 1, 0, nullptr,
         [](ShownWindow& w) { EXPECT_EQ(w.shown(Id::background_explanations), qt(background_row(0).description)); }},
    };
    for (const How* how : {&toggle, &add_row, &mouse})
        for (const Case& c : cases) {
            // A hidden list takes no mouse click.
            if (c.steps == 0 && how == &mouse)
                continue;
            SCOPED_TRACE(std::string(how->name) + ": " + c.what);
            ShownWindow w;
            ASSERT_TRUE(w.exposed);
            if (c.prepare)
                c.prepare(w);
            const int was = w.form.control(c.list).list_index;
            // A toggle of the selected entry asks to take its selection away, which a list
            // that keeps one selection refuses.
            if (how == &toggle && was == c.row)
                continue;
            const ClickSteps steps(w.form, c.list);

            how->select(w, c.list, c.row);
            EXPECT_EQ(steps.runs, c.steps);
            EXPECT_EQ(w.form.control(c.list).list_index, c.steps > 0 ? c.row : was);
            EXPECT_TRUE(w.showsFormsEntry(c.list));
            // Nothing is left to settle later.
            QCoreApplication::processEvents();
            EXPECT_EQ(steps.runs, c.steps);
            EXPECT_TRUE(w.showsFormsEntry(c.list));
            c.check(w);
        }
}

// A list that comes to select no entry or two, by whatever means, shows the form's entry
// again as soon as the call that did it has returned.
TEST(AssistiveLists, NoEntryOrTwoSelectedIsPutBack)
{
    struct Case {
        const char* what;
        void (*change)(QListWidget*);
    };
    const Case cases[] = {
        {"selection cleared", [](QListWidget* l) { l->clearSelection(); }},
        {"a second entry selected",
         [](QListWidget* l) { l->selectionModel()->select(l->model()->index(0, 0), QItemSelectionModel::Select); }},
        {"the table's column unselected",
         [](QListWidget* l) {
             QAccessibleInterface* list = QAccessible::queryAccessibleInterface(l);
             EXPECT_TRUE(list->tableInterface()->unselectColumn(0));
             EXPECT_EQ(l->selectedItems().size(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownWindow w;
        ASSERT_TRUE(w.exposed);
        const ClickSteps steps(w.form, Id::Race_Selection);
        c.change(w.list(Id::Race_Selection));
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.showsFormsEntry(Id::Race_Selection));
        EXPECT_EQ(w.form.Race_Selection.list_index, 11);
        EXPECT_EQ(steps.runs, 0);
    }
}

// Each "Press" is one click, made as soon as the call has returned, however quickly presses
// follow.
TEST(AssistiveButtons, EachPressIsOneClickAtOnce)
{
    ShownWindow w;
    ASSERT_TRUE(w.exposed);
    QAccessibleInterface* levelup = w.accessible(Id::levelup);
    ASSERT_TRUE(levelup->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    for (int press = 1; press <= 4; ++press) {
        w.press(Id::levelup);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.shown(Id::Clevel), QString::number(1 + press));
    }
    // Level 5 brings one CP more.
    EXPECT_EQ(w.shown(Id::CPs_remaining), QStringLiteral("10"));

    w.press(Id::ST_plus);
    w.press(Id::ST_plus);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.shown(Id::Strength), QStringLiteral("10"));
    QTest::qWait(150);
    EXPECT_EQ(w.shown(Id::Strength), QStringLiteral("10")) << "no press comes late";
}

// A button tells an assistive tool what it is, what it says and what it does.
TEST(AssistiveButtons, NameRoleAndDescription)
{
    ShownWindow w;
    ASSERT_TRUE(w.exposed);
    for (const Id id : {Id::levelup, Id::SAVE, Id::ST_plus, Id::Clear}) {
        SCOPED_TRACE(std::string(layout_of(id).name));
        QAccessibleInterface* button = w.accessible(id);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), qt(layout_of(id).text));
        EXPECT_EQ(button->text(QAccessible::Description), qt(layout_of(id).tool_tip));
        EXPECT_FALSE(button->state().disabled);
        EXPECT_TRUE(button->state().focusable);
    }
}

} // namespace
} // namespace velmora::test
