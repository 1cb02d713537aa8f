// The window driven as a user drives it: real clicks, double clicks and keystrokes on the
// widgets, read back from the widgets, on Qt's offscreen screen.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "sheet/sheet_file.h"
#include "shown_window.h"
#include "table_rows.h"
#include "window/picture.h"
#include "window/save_dialog_qt.h"

namespace velmora::test {
namespace {

// Exact colours the fills are compared against: after Half-Ogre is applied, Adjstrength at 12
// shows green and Adjintelligence at 4 shows red, and a bought skill shows green.
const QColor green(0, 250, 0);
const QColor red(255, 0, 0);

// The size is passed along with the data because a string_view need not end in a null, so fromUtf8
// reads exactly those bytes and no further.
QString qt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The description pane's text for a background: the one its table row holds.
QString background_description(int row) { return qt(background_row(row).description); }

// gtest builds a new fixture for each TEST_F, so every test here gets its own freshly loaded
// window and form, and no click in one test carries over to the next.
class Window : public ::testing::Test, public ShownWindow {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test drives a window that
    // never reached the offscreen screen.
    void SetUp() override { ASSERT_TRUE(exposed); }

    // The back colour of a field that no rule ever colours.
    QColor neutral() const { return window.widget(Id::Strength)->palette().color(QPalette::Base); }
};

TEST_F(Window, StartsWithTheLoadedSheet)
{
    // The whole title is compared as written, including the run of blanks before the version, so
    // any change to its spacing fails here.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmora Character Planner          v 1.5"));

    // Focus settles only once the window is active, so the check waits for that first and fails if
    // it never comes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), window.widget(Id::Background_Selection));

    // At start-up the Magick panel is shown and the Tech panel is hidden. The two panels share a
    // place on the form, as the geometry test below shows for their lists.
    EXPECT_FALSE(window.widget(Id::Tech_list)->isVisible());
    EXPECT_FALSE(window.widget(Id::Schematic_list)->isVisible());
    EXPECT_TRUE(window.widget(Id::Magick_list)->isVisible());
    EXPECT_TRUE(window.widget(Id::Spell_list)->isVisible());

    EXPECT_EQ(shown(Id::background_explanations), background_description(0));
    // Start-up values: 5 CPs and a carry weight still at its placeholder "000", which the next
    // test shows being replaced by a computed value.
    EXPECT_EQ(shown(Id::CPs_remaining), QStringLiteral("5"));
    EXPECT_EQ(shown(Id::Carryweight), QStringLiteral("000"));
    EXPECT_EQ(list(Id::Race_Selection)->currentItem()->text(), QStringLiteral("Human/male"));
    // No spell is selected at start-up. currentRow of -1 means the list has no current entry.
    EXPECT_EQ(list(Id::Spell_list)->currentRow(), -1);
    EXPECT_EQ(shown(Id::message_window), QString());
}

// Strength starts at 8 and each plus costs one CP: five clicks take 8 to 13 and 5 CPs to 0. The
// sixth click is refused with a message and leaves both values as they were.
TEST_F(Window, StrengthBoughtUntilNoCPIsLeft)
{
    click(Id::ST_plus, 5);
    EXPECT_EQ(shown(Id::Strength), QStringLiteral("13"));
    EXPECT_EQ(shown(Id::Adjstrength), QStringLiteral("13"));
    EXPECT_EQ(shown(Id::hitpoints), QStringLiteral("40"));
    EXPECT_EQ(shown(Id::CPs_remaining), QStringLiteral("0"));
    EXPECT_EQ(shown(Id::Carryweight), QStringLiteral("6500"));
    EXPECT_EQ(shown(Id::Damagebonus), QStringLiteral("3"));
    EXPECT_EQ(shown(Id::message_window), QString());

    click(Id::ST_plus);
    EXPECT_EQ(shown(Id::message_window), QStringLiteral("No CPs left"));
    EXPECT_EQ(shown(Id::Strength), QStringLiteral("13"));
    EXPECT_EQ(shown(Id::CPs_remaining), QStringLiteral("0"));
}

// Nothing is bought back right after start-up, yet the derived values are written.
TEST_F(Window, RefusedSalesStillFillTheDerivedValues)
{
    // The minus click is refused, since Strength stays at 8 and no CP comes back, yet Carryweight
    // goes from the start-up "000" to "4000" and ACadj from nothing to "00". The refusal path
    // still writes the derived values.
    click(Id::ST_minus);
    EXPECT_EQ(shown(Id::Strength), QStringLiteral("8"));
    EXPECT_EQ(shown(Id::Carryweight), QStringLiteral("4000"));
    EXPECT_EQ(shown(Id::Damagebonus), QStringLiteral("-1"));
    EXPECT_EQ(shown(Id::ACadj), QStringLiteral("00"));

    // A refused Dexterity sale likewise fills ACadj (-2) and Speed, and CPs stay at 5, so no
    // refund was made.
    click(Id::DX_minus);
    EXPECT_EQ(shown(Id::Dexterity), QStringLiteral("8"));
    EXPECT_EQ(shown(Id::ACadj), QStringLiteral("-2"));
    EXPECT_EQ(shown(Id::Speed), QStringLiteral("8"));
    EXPECT_EQ(shown(Id::CPs_remaining), QStringLiteral("5"));
}

// Each rect is the widget's geometry in window pixels. Schematic_list and Spell_list share the
// top-left corner 8,496 with different widths, so the form shows only one of them at a time.
TEST_F(Window, ControlsStandWhereTheLayoutPutsThem)
{
    struct Case {
        Id id;
        QRect pixels;
    };
    // clang-format off
    const Case cases[] = {
        {Id::ST_plus,               {568,  56,  15, 16}},
        {Id::SAVE,                  {528, 544,  57, 17}},
        {Id::Race_Selection,        {  8,  32, 105, 95}},
        {Id::bow,                   {512, 264,  41, 19}},
        {Id::alternativebackground, {240, 480, 177, 81}},
        {Id::Schematic_list,        {  8, 496, 177, 69}},
        {Id::Spell_list,            {  8, 496, 161, 69}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(window.widget(c.id)->geometry(), c.pixels) << layout_of(c.id).name;
}

// The window itself, without its controls, shows the picture's own pixels from its top-left
// corner and the back colour beyond it (a maximised window), also at twice the density.
TEST_F(Window, BackgroundIsThePicturePixelForPixel)
{
    // The picture is converted to RGB32 so that its pixels compare directly with the RGB32
    // rendering below, whatever format the file was stored in. It must be 800×600 for the size
    // checks to mean anything.
    const QImage source = QImage(QStringLiteral(VELMORA_ASSETS_DIR "/wood.bmp")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(source.size(), QSize(800, 600));
    // The colour beyond the picture, built from window_back_colour's three components as an opaque
    // RGB value.
    const QRgb back = qRgb(red_of(window_back_colour), green_of(window_back_colour), blue_of(window_back_colour));
    // The window is resized larger than the picture: 23 columns at the right and 11 rows at the
    // bottom must then show the back colour.
    window.resize(823, 611);
    // At scale 2 the image has twice as many pixels each way and a device pixel ratio of 2. Each
    // window pixel then covers 2×2 image pixels, and x/scale maps an image pixel back to its
    // window pixel; for example, image pixel 1601 maps to window pixel 800, just past the picture,
    // so it must show the back colour.
    for (const int scale : {1, 2}) {
        QImage drawn(window.size() * scale, QImage::Format_RGB32);
        drawn.setDevicePixelRatio(scale);
        // Only DrawWindowBackground is passed, without DrawChildren, so the child controls are
        // left out and only the window's own background is drawn.
        window.render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        int wrong = 0;
        QPoint first;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QPoint at(x / scale, y / scale);
                const QRgb expected = source.rect().contains(at) ? source.pixel(at) : back;
                // wrong++ == 0 is true only for the first mismatch, so `first` keeps the earliest
                // wrong pixel while `wrong` counts all of them.
                if (drawn.pixel(x, y) != expected && wrong++ == 0)
                    first = QPoint(x, y);
            }
        EXPECT_EQ(wrong, 0) << "at scale " << scale << ", first at " << first.x() << "," << first.y();
    }
}

// Tooltips are compared character for character with the form's texts, doubled blanks and trailing
// blanks included. A label and a field can share one text (Label47 and Carryweight), and a control
// with none must have an empty tooltip.
TEST_F(Window, ToolTipsAreTheFormsOwnTexts)
{
    struct Case {
        Id id;
        const char* tip;
    };
    const Case cases[] = {
        {Id::SAVE, "saves  current inforamtion to text file"},
        {Id::levelup, "increses level by 1(adds CPs)"},
        {Id::Adjstrength, "bonus for 20 =  +10 Damage(double damage)"},
        {Id::ST_plus, "bonus for 20 =  +10 Damage(double damage)"},
        {Id::Carryweight, "expressed in stones( 1 \"stone\" = 1/10 lb.)"},
        {Id::Label47, "expressed in stones( 1 \"stone\" = 1/10 lb.)"},
        {Id::Adjconstitution, "bonus for 20 = poison immunity "},
        {Id::Label1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window.widget(c.id)->toolTip(), QString::fromUtf8(c.tip)) << layout_of(c.id).name;
}

// A bought skill costs one CP (5 to 4) and turns its field green. The untouched dodge field shows
// that the colour is given per field. Selling back refunds the CP and returns the fill to the same
// neutral as dodge.
TEST_F(Window, BoughtSkillShowsGreenUntilSoldBack)
{
    ASSERT_EQ(fill(Id::bow), neutral());

    click(Id::bow_plus);
    EXPECT_EQ(shown(Id::bow), QStringLiteral("1"));
    EXPECT_EQ(shown(Id::CPs_remaining), QStringLiteral("4"));
    EXPECT_EQ(fill(Id::bow), green);
    EXPECT_EQ(fill(Id::dodge), neutral());

    click(Id::bow_minus);
    EXPECT_EQ(shown(Id::bow), QStringLiteral("0"));
    EXPECT_EQ(shown(Id::CPs_remaining), QStringLiteral("5"));
    EXPECT_EQ(fill(Id::bow), neutral());
    EXPECT_EQ(fill(Id::bow), fill(Id::dodge));
}

// One level: Clevel 1 to 2 and one more CP, 5 to 6. Hit points and fatigue are checked at their
// values after the level.
TEST_F(Window, LevelUpAddsACPAndTwoHitPointsAndFatigue)
{
    click(Id::levelup);
    EXPECT_EQ(shown(Id::Clevel), QStringLiteral("2"));
    EXPECT_EQ(shown(Id::CPs_remaining), QStringLiteral("6"));
    EXPECT_EQ(shown(Id::hitpoints), QStringLiteral("32"));
    EXPECT_EQ(shown(Id::fatigue), QStringLiteral("32"));
}

// Two Strength points are bought first so that the race restart can be seen undoing them: Strength
// is back at 8 and CPs back at 5. The background is reset to None, which is row 0 with its
// description.
TEST_F(Window, DoubleClickOnARaceAppliesIt)
{
    click(Id::ST_plus, 2); // bought points go with the restart
    doubleClickEntry(Id::Race_Selection, QStringLiteral("Half-Ogre/male"));

    EXPECT_EQ(list(Id::Race_Selection)->currentItem()->text(), QStringLiteral("Half-Ogre/male"));
    EXPECT_EQ(shown(Id::Current_race), QStringLiteral("Half-Ogre"));
    EXPECT_EQ(shown(Id::Current_background), QStringLiteral("None"));
    EXPECT_EQ(shown(Id::background_explanations), background_description(0));
    EXPECT_EQ(list(Id::Background_Selection)->currentRow(), 0);

    EXPECT_EQ(shown(Id::Strength), QStringLiteral("8"));
    EXPECT_EQ(shown(Id::CPs_remaining), QStringLiteral("5"));
    EXPECT_EQ(shown(Id::Adjstrength), QStringLiteral("12"));
    EXPECT_EQ(fill(Id::Adjstrength), green);
    EXPECT_EQ(shown(Id::Adjbeauty), QStringLiteral("7"));
    EXPECT_EQ(fill(Id::Adjbeauty), red);
    EXPECT_EQ(shown(Id::Adjintelligence), QStringLiteral("4"));
    EXPECT_EQ(fill(Id::Adjintelligence), red);
    EXPECT_EQ(fill(Id::Adjdexterity), neutral());
    EXPECT_EQ(shown(Id::prowling), QStringLiteral("-0.5"));
    EXPECT_EQ(shown(Id::Damagebonus), QStringLiteral("2"));
    EXPECT_EQ(shown(Id::hitpoints), QStringLiteral("38"));
}

// A single click only highlights the race. The double-click on a background then applies both, so
// Current_race shows the highlighted entry.
TEST_F(Window, DoubleClickOnABackgroundAppliesItToTheHighlightedRace)
{
    clickEntry(Id::Race_Selection, QStringLiteral("Human/male"));
    doubleClickEntry(Id::Background_Selection, QStringLiteral("Sheltered Childhood"));

    EXPECT_EQ(list(Id::Background_Selection)->currentItem()->text(), QStringLiteral("Sheltered Childhood"));
    EXPECT_EQ(shown(Id::Current_race), QStringLiteral("Human/male"));
    EXPECT_EQ(shown(Id::Current_background), QStringLiteral("Sheltered Childhood"));
    EXPECT_EQ(shown(Id::Adjstrength), QStringLiteral("2"));
    EXPECT_EQ(fill(Id::Adjstrength), red);
    EXPECT_EQ(shown(Id::Adjintelligence), QStringLiteral("10"));
    EXPECT_EQ(fill(Id::Adjintelligence), green);
    EXPECT_EQ(shown(Id::Adjperception), QStringLiteral("9"));
    EXPECT_EQ(fill(Id::Adjperception), green);
    EXPECT_EQ(fill(Id::Adjcharisma), neutral());
    EXPECT_EQ(shown(Id::Damagebonus), QStringLiteral("-4"));
    EXPECT_EQ(shown(Id::Carryweight), QStringLiteral("1000"));
    EXPECT_EQ(shown(Id::hitpoints), QStringLiteral("20"));
    EXPECT_EQ(shown(Id::fatigue), QStringLiteral("32"));
}

// Choosing the Electrical group fills the schematic list with 7 entries, and Flow Spectrometer is
// row 2. Going to the Magick panel and back must keep the entries, the row, the group and the
// description pane unchanged, while the indicator label switches between "Spells" and
// "Schematics".
TEST_F(Window, SwitchingPanelsKeepsTheSchematicListAndItsSelection)
{
    click(Id::Tech_select);
    clickEntry(Id::Tech_list, QStringLiteral("Electrical"));
    clickEntry(Id::Schematic_list, QStringLiteral("Flow Spectrometer"));
    const QStringList schematics = items(Id::Schematic_list);
    ASSERT_EQ(schematics.size(), 7);
    ASSERT_EQ(list(Id::Schematic_list)->currentRow(), 2);
    const QString description = shown(Id::background_explanations);

    click(Id::Magick_select);
    EXPECT_FALSE(window.widget(Id::Schematic_list)->isVisible());
    EXPECT_TRUE(window.widget(Id::Spell_list)->isVisible());
    EXPECT_EQ(shown(Id::Spelltechindicator), QStringLiteral("Spells"));

    click(Id::Tech_select);
    EXPECT_TRUE(window.widget(Id::Schematic_list)->isVisible());
    EXPECT_FALSE(window.widget(Id::Spell_list)->isVisible());
    EXPECT_EQ(items(Id::Schematic_list), schematics);
    EXPECT_EQ(list(Id::Schematic_list)->currentRow(), 2);
    EXPECT_EQ(list(Id::Tech_list)->currentItem()->text(), QStringLiteral("Electrical"));
    EXPECT_EQ(shown(Id::Spelltechindicator), QStringLiteral("Schematics"));
    EXPECT_EQ(shown(Id::background_explanations), description);
}

// A double-click buys the spell for one CP, puts it in the purchased list as its only entry, and
// writes no message.
TEST_F(Window, DoubleClickOnASpellBuysIt)
{
    doubleClickEntry(Id::Spell_list, QStringLiteral("Unseen Force"));
    EXPECT_EQ(items(Id::purchased), QStringList{QStringLiteral("Unseen Force")});
    EXPECT_EQ(shown(Id::CPs_remaining), QStringLiteral("4"));
    EXPECT_EQ(shown(Id::message_window), QString());
}

// All 5 CPs are spent on Strength first. Choosing the Conveyance college empties the message pane,
// and the assertions make sure its five spells leave no entry selected.
TEST_F(Window, DoubleClickOnTheEmptyPartOfTheSpellListWithNoCPLeft)
{
    click(Id::ST_plus, 5);
    clickEntry(Id::Magick_list, QStringLiteral("Conveyance"));
    QListWidget* spells = list(Id::Spell_list);
    ASSERT_EQ(spells->currentRow(), -1);
    ASSERT_EQ(spells->count(), 5);
    ASSERT_EQ(shown(Id::message_window), QString()); // choosing the college emptied it

    // Midway between the last entry and the bottom edge: five entries leave a strip of a
    // few pixels only.
    const QRect last = spells->visualItemRect(spells->item(spells->count() - 1));
    // The y midway between the last entry's bottom and the viewport's height. The next two
    // assertions make sure that point exists inside the viewport and hits no entry, so the
    // double-click truly lands on empty space.
    const QPoint below(last.center().x(), (last.bottom() + spells->viewport()->height()) / 2);
    ASSERT_TRUE(spells->viewport()->rect().contains(below)) << "no empty area: last entry ends at " << last.bottom()
                                                            << ", viewport height " << spells->viewport()->height();
    ASSERT_EQ(spells->itemAt(below), nullptr);

    doubleClickAt(Id::Spell_list, below);
    // The double-click on empty space still gives the no-CP message, which ends in "!" here,
    // unlike the Strength refusal above, and it buys nothing.
    EXPECT_EQ(shown(Id::message_window), QStringLiteral("No CPs left!"));
    EXPECT_EQ(list(Id::purchased)->count(), 0);
}

// Clear refunds the spell's CP, 4 back to 5, as well as emptying the purchased list.
TEST_F(Window, ClearEmptiesThePurchasesAndRefunds)
{
    doubleClickEntry(Id::Spell_list, QStringLiteral("Unseen Force"));
    ASSERT_EQ(list(Id::purchased)->count(), 1);
    ASSERT_EQ(shown(Id::CPs_remaining), QStringLiteral("4"));

    click(Id::Clear);
    EXPECT_EQ(list(Id::purchased)->count(), 0);
    EXPECT_EQ(shown(Id::CPs_remaining), QStringLiteral("5"));

    // Bought again after clearing: nothing counts as owned any more.
    doubleClickEntry(Id::Spell_list, QStringLiteral("Unseen Force"));
    EXPECT_EQ(items(Id::purchased), QStringList{QStringLiteral("Unseen Force")});
    EXPECT_EQ(shown(Id::message_window), QString());
}

// Ctrl+click and ctrl+space on the selected entry cannot take it away: every kind of list
// keeps it selected, as the form does.
TEST(WindowLists, CtrlOnTheSelectedEntryKeepsIt)
{
    // prepare is nullptr for lists that start-up already shows and fills. The others are made
    // visible, or for purchased filled by a purchase, before the entry is looked for.
    struct List {
        Id id;
        const char* entry;
        void (*prepare)(ShownWindow&); // shows the list and fills it, where start-up does not
    };
    const List lists[] = {
        {Id::Race_Selection, "Human/female", nullptr},
        {Id::Background_Selection, "Army Training", nullptr},
        {Id::Magick_list, "Earth", nullptr},
        {Id::Spell_list, "Unseen Force", nullptr},
        {Id::Tech_list, "Electrical", [](ShownWindow& w) { w.click(Id::Tech_select); }},
        {Id::Schematic_list, "Charges", [](ShownWindow& w) { w.click(Id::Tech_select); }},
        {Id::purchased, "Unseen Force",
         [](ShownWindow& w) { w.doubleClickEntry(Id::Spell_list, QStringLiteral("Unseen Force")); }},
    };
    struct Action {
        const char* how;
        void (*act)(ShownWindow&, Id, QPoint);
    };
    // Both actions aim at the entry that is already selected: ctrl+click goes to the list's
    // viewport at the entry's point, and ctrl+space goes to the list itself.
    const Action actions[] = {
        {"ctrl+click",
         [](ShownWindow& w, Id id, QPoint at) {
             QTest::mouseClick(w.list(id)->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
         }},
        {"ctrl+space",
         [](ShownWindow& w, Id id, QPoint) { QTest::keyClick(w.list(id), Qt::Key_Space, Qt::ControlModifier); }},
    };
    for (const List& l : lists)
        for (const Action& a : actions) {
            SCOPED_TRACE(std::string(a.how) + " on " + l.entry + " in " + std::string(layout_of(l.id).name));
            ShownWindow w;
            ASSERT_TRUE(w.exposed);
            // Each list and action pair runs in a fresh window, so one case's selection cannot
            // leak into the next.
            if (l.prepare)
                l.prepare(w);
            const QString entry = QString::fromUtf8(l.entry);
            // w.entry gives the point of the named entry, and a plain click there selects it. The
            // assertion confirms the form holds that entry before the ctrl action is tried.
            const QPoint at = w.entry(l.id, entry);
            w.clickAt(l.id, at);
            ASSERT_EQ(w.form.control(l.id).SelectedText(), l.entry);

            a.act(w, l.id, at);
            EXPECT_EQ(w.form.control(l.id).SelectedText(), l.entry);
            // showsFormsEntry checks that the widget's selection agrees with the form, not just
            // that the form kept its entry.
            EXPECT_TRUE(w.showsFormsEntry(l.id));
        }
}

// Whatever a list came to show behind the form's back, the next mirror shows the form's
// entry again, selected and current, or none at all.
TEST_F(Window, MirrorPutsBackTheFormsEntry)
{
    struct Case {
        const char* what;
        Id id;
        void (*change)(QListWidget*);
    };
    // Each change goes to the QListWidget directly, past the form. setCurrentIndex with NoUpdate
    // moves the current entry without touching the selection, so current and selected can
    // disagree.
    const Case cases[] = {
        {"selection cleared", Id::Race_Selection, [](QListWidget* l) { l->clearSelection(); }},
        {"a second entry selected", Id::Race_Selection,
         [](QListWidget* l) { l->selectionModel()->select(l->model()->index(0, 0), QItemSelectionModel::Select); }},
        {"another entry current", Id::Background_Selection,
         [](QListWidget* l) {
             l->selectionModel()->setCurrentIndex(l->model()->index(3, 0), QItemSelectionModel::NoUpdate);
         }},
        {"an entry selected where the form holds none", Id::Spell_list,
         [](QListWidget* l) { l->item(1)->setSelected(true); }},
        {"an entry current where the form holds none", Id::Spell_list,
         [](QListWidget* l) {
             l->selectionModel()->setCurrentIndex(l->model()->index(0, 0), QItemSelectionModel::NoUpdate);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " in " + std::string(layout_of(c.id).name));
        // All cases share this one fixture window, so each case starts from what the previous
        // mirror put back; this assertion makes that starting point explicit.
        ASSERT_TRUE(showsFormsEntry(c.id));
        c.change(list(c.id));
        window.mirror();
        EXPECT_TRUE(showsFormsEntry(c.id));
    }
}

// A press on the empty area released over an entry: Qt selects the entry on the release,
// and so does the form, through the click step.
TEST_F(Window, PressBelowTheEntriesReleasedOverOneSelectsIt)
{
    // At start-up the spell list holds the first college's five spells, so row 4 is the last one.
    QListWidget* spells = list(Id::Spell_list);
    ASSERT_EQ(spells->count(), 5);
    const QRect last = spells->visualItemRect(spells->item(4));
    const QPoint below(last.center().x(), (last.bottom() + spells->viewport()->height()) / 2);
    ASSERT_EQ(spells->itemAt(below), nullptr);

    QTest::mousePress(spells->viewport(), Qt::LeftButton, {}, below);
    // The press lands on empty space and the release on the last entry's centre. The form must
    // then hold row 4, agree with the widget, and show spell(0, 4)'s description.
    QTest::mouseRelease(spells->viewport(), Qt::LeftButton, {}, last.center());
    EXPECT_EQ(form.Spell_list.list_index, 4);
    EXPECT_TRUE(showsFormsEntry(Id::Spell_list));
    EXPECT_EQ(shown(Id::background_explanations), qt(spell(0, 4).description));
}

// A key on a focused list that has nothing selected selects an entry through the click
// step: the pane shows its description, and it stays selected through the next click
// elsewhere. With nothing selected every move starts at the first entry, End at the last.
TEST(WindowLists, KeyOnAFocusedListWithNothingSelected)
{
    // prepare fills the list anew with nothing selected. description maps a row to its table text,
    // using the same table index that prepare chose (spell college 3 for Earth, schematic group 1
    // for Electrical).
    struct List {
        Id id;
        void (*prepare)(ShownWindow&); // fills the list anew, with nothing selected
        std::string_view (*description)(int row);
    };
    const List lists[] = {
        {Id::Spell_list, [](ShownWindow& w) { w.clickEntry(Id::Magick_list, QStringLiteral("Earth")); },
         [](int row) { return spell(3, row).description; }},
        {Id::Schematic_list,
         [](ShownWindow& w) {
             w.click(Id::Tech_select);
             w.clickEntry(Id::Tech_list, QStringLiteral("Electrical"));
         },
         [](int row) { return schematic(1, row).description; }},
    };
    struct Key {
        const char* name;
        // Key_unknown marks the type-ahead case. The key sent is then the first letter of the
        // list's first entry, which moves to that entry.
        Qt::Key key; // none: type the first letter of the first entry
        bool to_last;
    };
    const Key keys[] = {
        {"space", Qt::Key_Space, false}, {"Home", Qt::Key_Home, false},          {"Up", Qt::Key_Up, false},
        {"Down", Qt::Key_Down, false},   {"Page Up", Qt::Key_PageUp, false},     {"Page Down", Qt::Key_PageDown, false},
        {"End", Qt::Key_End, true},      {"type-ahead", Qt::Key_unknown, false},
    };
    for (const List& l : lists)
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(k.name) + " in " + std::string(layout_of(l.id).name));
            ShownWindow w;
            ASSERT_TRUE(w.exposed);
            // Waiting for the window to be active lets setFocus below take effect, and the next
            // assertion depends on that.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
            l.prepare(w);
            QListWidget* list = w.list(l.id);
            // The form must start with no entry, list_index -1, or the "nothing selected" keys
            // would test nothing.
            ASSERT_EQ(w.form.control(l.id).list_index, -1);
            list->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(list->hasFocus());

            if (k.key == Qt::Key_unknown)
                QTest::keyClicks(list, list->item(0)->text().left(1));
            else
                QTest::keyClick(list, k.key);
            // Expected row: End goes to the last entry and every other key to row 0. That includes
            // Up and Page Up, which with nothing selected have no earlier row to go to.
            const int row = k.to_last ? list->count() - 1 : 0;
            EXPECT_EQ(w.form.control(l.id).list_index, row);
            EXPECT_TRUE(w.showsFormsEntry(l.id));
            EXPECT_EQ(w.shown(Id::background_explanations), qt(l.description(row)));

            // A click on another control must leave the key's selection in place in the form and
            // in the widget.
            w.click(Id::levelup);
            EXPECT_EQ(w.form.control(l.id).list_index, row);
            EXPECT_TRUE(w.showsFormsEntry(l.id));
        }
}

// A list the form hides takes no selection, whatever key reaches it.
TEST_F(Window, KeysSelectNothingInAHiddenList)
{
    // Schematic_list is hidden at start-up. Each key, the letter C among them, must leave the form
    // at -1 and the widget agreeing.
    QListWidget* schematics = list(Id::Schematic_list);
    ASSERT_FALSE(schematics->isVisible());
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Home, Qt::Key_Down, Qt::Key_End, Qt::Key_C}) {
        QTest::keyClick(schematics, key);
        EXPECT_EQ(form.control(Id::Schematic_list).list_index, -1) << key;
        EXPECT_TRUE(showsFormsEntry(Id::Schematic_list)) << key;
    }
}

// Return and keypad Enter press a focused button as space does: a click on each press, and
// one click for a key held down, whose repeats come as further presses and releases.
TEST(WindowButtons, ReturnEnterAndSpacePressAFocusedButton)
{
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // keypad Enter carries KeypadModifier, which is how Qt marks a key that came from the keypad.
    const Key keys[] = {
        {"space", Qt::Key_Space, Qt::NoModifier},
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        ShownWindow w;
        ASSERT_TRUE(w.exposed);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        QWidget* plus = w.window.widget(Id::ST_plus);
        plus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(plus->hasFocus());

        // Two clicks raise Strength 8 to 10 and take CPs 5 to 3, so each key press gave exactly
        // one click.
        QTest::keyClick(plus, k.key, k.modifiers);
        QTest::keyClick(plus, k.key, k.modifiers);
        EXPECT_EQ(w.shown(Id::Strength), QStringLiteral("10"));
        EXPECT_EQ(w.shown(Id::CPs_remaining), QStringLiteral("3"));

        // Events are built by hand so that the auto-repeat flag can be set. Qt marks the presses
        // and releases of a held key that way.
        const auto send = [&](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, k.key, k.modifiers, QString(), repeat);
            QApplication::sendEvent(plus, &event);
        };
        // One real press, five repeated release and press pairs, then a real release. Exactly one
        // more point must be bought: Strength 11, CPs 2.
        send(QEvent::KeyPress, false);
        for (int i = 0; i < 5; ++i) {
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        send(QEvent::KeyRelease, false);
        EXPECT_EQ(w.shown(Id::Strength), QStringLiteral("11"));
        EXPECT_EQ(w.shown(Id::CPs_remaining), QStringLiteral("2"));
    }
}

TEST_F(Window, TypedNameIsCutTo22Characters)
{
    QLineEdit* name = as<QLineEdit>(Id::PCname);
    // 30 letters are typed. Only the first 22 are kept, in the widget and in the form alike.
    QTest::keyClicks(name, QStringLiteral("abcdefghijklmnopqrstuvwxyzABCD"));
    EXPECT_EQ(name->text(), QStringLiteral("abcdefghijklmnopqrstuv"));
    EXPECT_EQ(form.control(Id::PCname).text, "abcdefghijklmnopqrstuv");
}

// The limit counts characters: a name of letters outside ASCII keeps 22 of them, however
// many bytes they take, by whichever path the text arrives.
TEST(WindowName, LimitCountsCharactersNotBytes)
{
    // The ASSERT_GT guards the test itself: the 22 kept characters take more than 22 UTF-8 bytes,
    // so a byte limit would cut them shorter. All of them lie in the Basic Multilingual Plane, so
    // left(22) counts characters here.
    const QString long_name = QStringLiteral("Ærøskøbing Ünïcödé Ærøskøbing Ünïcödé");
    const QString kept = long_name.left(22);
    ASSERT_GT(kept.toUtf8().size(), 22);

    struct Case {
        const char* how;
        void (*enter)(QLineEdit*, const QString&);
    };
    // insert and paste are two separate paths into the field, and the limit must hold for both.
    const Case cases[] = {
        {"insert", [](QLineEdit* edit, const QString& text) { edit->insert(text); }},
        {"paste", [](QLineEdit* edit, const QString& text) { paste(edit, text); }},
    };
    for (const Case& c : cases) {
        ShownWindow w;
        ASSERT_TRUE(w.exposed);
        QLineEdit* name = w.as<QLineEdit>(Id::PCname);
        c.enter(name, long_name);
        EXPECT_EQ(name->text(), kept) << c.how;
        EXPECT_EQ(QString::fromStdString(w.form.control(Id::PCname).text), kept) << c.how;
    }
}

// Text set without a key press reaches the form all the same: an accessibility client
// (an on-screen keyboard, a screen reader's edit command) sets it through the widget's
// accessible interface; undo and redo change it too.
TEST(WindowTextFields, EveryChangeOfTheTextReachesTheForm)
{
    // change acts on the widget alone, never on the form. expected is the form's UTF-8 text, also
    // converted for the widget comparison.
    struct Case {
        const char* how;
        Id field;
        void (*change)(QWidget*);
        const char* expected;
    };
    const Case cases[] = {
        {"accessible value", Id::PCname,
         [](QWidget* w) {
             QAccessible::queryAccessibleInterface(w)->setText(QAccessible::Value, QStringLiteral("Ana"));
         },
         "Ana"},
        {"accessible text replaced", Id::PCname,
         [](QWidget* w) {
             QAccessibleInterface* field = QAccessible::queryAccessibleInterface(w);
             // An ASSERT inside this lambda returns from the lambda only. The loop goes on, and
             // the expectations after it then fail for this case.
             ASSERT_NE(field->editableTextInterface(), nullptr);
             // Replacing the range 0 to 0 of the empty field is an insertion at its start.
             field->editableTextInterface()->replaceText(0, 0, QStringLiteral("Ana"));
         },
         "Ana"},
        {"set over the limit", Id::PCname,
         [](QWidget* w) { static_cast<QLineEdit*>(w)->setText(QStringLiteral("abcdefghijklmnopqrstuvwxyz")); },
         "abcdefghijklmnopqrstuv"},
        {"undo", Id::PCname,
         [](QWidget* w) {
             auto* edit = static_cast<QLineEdit*>(w);
             edit->setText(QStringLiteral("Ana"));
             QTest::keyClicks(edit, QStringLiteral("bel"));
             // Undo takes back the typed "bel". The form must follow the undo back to "Ana", not
             // keep "Anabel".
             edit->undo();
         },
         "Ana"},
        {"accessible text replaced", Id::alternativebackground,
         [](QWidget* w) {
             QAccessibleInterface* field = QAccessible::queryAccessibleInterface(w);
             ASSERT_NE(field->editableTextInterface(), nullptr);
             field->editableTextInterface()->replaceText(0, 0, QStringLiteral("Raised by wolves"));
         },
         "Raised by wolves"},
        {"undo", Id::alternativebackground,
         [](QWidget* w) {
             auto* edit = static_cast<QPlainTextEdit*>(w);
             edit->setPlainText(QStringLiteral("Ana"));
             // setPlainText leaves the cursor at the start, so it is moved to the end first; the
             // typed "bel" then follows "Ana", which is what undo takes back.
             edit->moveCursor(QTextCursor::End);
             QTest::keyClicks(edit, QStringLiteral("bel"));
             edit->undo();
         },
         "Ana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " in " + std::string(layout_of(c.field).name));
        ShownWindow w;
        ASSERT_TRUE(w.exposed);
        c.change(w.window.widget(c.field));
        EXPECT_EQ(w.form.control(c.field).text, c.expected);
        EXPECT_EQ(w.shown(c.field), QString::fromUtf8(c.expected));
    }
}

// Writing the form's text into a field raises nothing back.
TEST_F(Window, MirroringATextFieldRaisesNoEvent)
{
    auto* name = as<QLineEdit>(Id::PCname);
    // QLineEdit emits textChanged on programmatic changes as well as on typing, so a count of zero
    // shows the mirror puts the text in without the field reporting it.
    QSignalSpy changed(name, &QLineEdit::textChanged);
    // The form's text is changed directly. Only mirror carries it into the widget.
    form.PCname.text = "Ana";
    window.mirror();
    EXPECT_EQ(name->text(), QStringLiteral("Ana"));
    EXPECT_EQ(changed.count(), 0);
}

// A one-line field cannot hold a line break: a pasted one becomes a blank, in the widget
// and in the sheet; other control characters are not taken.
TEST(WindowName, PastedLineBreaksBecomeBlanks)
{
    struct Case {
        QString pasted, kept;
    };
    // "\n", "\r\n" and a lone "\r" each become one blank, so CR LF counts as one break. In the
    // last case 21 letters plus the blank fill all 22 places, and "vw" is left out.
    const Case cases[] = {
        {QStringLiteral("a\nb"), QStringLiteral("a b")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a b")},
        {QStringLiteral("a\rb\n"), QStringLiteral("a b ")},
        {QStringLiteral("A\x07n\x1b"
                        "a"),
         QStringLiteral("Ana")},
        {QStringLiteral("abcdefghijklmnopqrstu\nvw"), QStringLiteral("abcdefghijklmnopqrstu ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        ShownWindow w;
        ASSERT_TRUE(w.exposed);
        QLineEdit* name = w.as<QLineEdit>(Id::PCname);
        paste(name, c.pasted);
        EXPECT_EQ(name->text(), c.kept);
        EXPECT_EQ(QString::fromStdString(w.form.PCname.text), c.kept);
        // The cursor ends right after the pasted text, which here is the end of the field.
        EXPECT_EQ(name->cursorPosition(), c.kept.size());
        const std::string sheet = sheet_file(w.form);
        // The sheet's first line, up to its CR LF, is "Name:" followed by two blanks and the kept
        // name.
        EXPECT_EQ(sheet.substr(0, sheet.find("\r\n")), "Name:  " + c.kept.toStdString());
    }
}

// The sheet holds exactly the characters the field shows, no-break spaces included.
TEST(WindowAlternativeBackground, KeepsNoBreakSpaces)
{
    // Two no-break spaces and a line break. The form keeps them as UTF-8 with "\n", and the sheet
    // writes the break as CR LF while keeping the no-break spaces.
    const QString text = QStringLiteral("Born in\u00a0Tarn\nhalf\u00a0elf");
    struct Case {
        const char* how;
        void (*enter)(QPlainTextEdit*, const QString&);
    };
    const Case cases[] = {
        {"insert", [](QPlainTextEdit* edit, const QString& t) { edit->insertPlainText(t); }},
        {"paste", [](QPlainTextEdit* edit, const QString& t) { paste(edit, t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ShownWindow w;
        ASSERT_TRUE(w.exposed);
        c.enter(w.as<QPlainTextEdit>(Id::alternativebackground), text);
        EXPECT_EQ(w.form.alternativebackground.text, "Born in\u00a0Tarn\nhalf\u00a0elf");
        EXPECT_NE(sheet_file(w.form).find("Born in\u00a0Tarn\r\nhalf\u00a0elf\r\n"), std::string::npos);
    }
}

// A field with a length limit keeps what it holds: of what is typed or pasted only what fits
// goes in, cleaned as the field requires, and the cursor stands right after it, so that the
// next key lands there.
TEST(WindowTextFields, WhatComesGoesInWhereTheCursorIs)
{
    struct Case {
        const char* what;
        Id field;
        QString before;
        int at;
        // An empty pasted text means a key is typed instead, so no case pastes empty text.
        QString pasted; // nothing: the key "x" is typed instead
        QString after;
        int cursor;
    };
    // The name limit is 22. The background holds 2995 characters against a limit of 3000, so a
    // paste there has room for five: 10 + 5 = 15 for the cursor in the INSERTED case.
    const QString full = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV");
    const QString background(2995, u'a');
    // clang-format off
    const Case cases[] = {
        {"a key in the middle of a full name", Id::PCname, full, 5, {}, full, 5},
        {"a paste in the middle of a 20-character name", Id::PCname, full.left(20), 5,
         QStringLiteral("123"), QStringLiteral("ABCDE12FGHIJKLMNOPQRST"), 7},
        {"a line break pasted into the name", Id::PCname, QStringLiteral("abcdef"), 3,
         QStringLiteral("X\r\nY"), QStringLiteral("abcX Ydef"), 6},
        {"control characters pasted into the name", Id::PCname, QStringLiteral("abcdef"), 3,
         QStringLiteral("X\x07\x1bY\x7f\u0085Z"), QStringLiteral("abcXY Zdef"), 7},
        {"a paste near the start of a nearly full background", Id::alternativebackground, background, 10,
         QStringLiteral("INSERTED"), background.left(10) + QStringLiteral("INSER") + background.mid(10), 15},
        {"a line break pasted as CR LF takes one place of the background's last ten",
         Id::alternativebackground, background.left(2990), 0, QStringLiteral("b\r\nc\rd\nefghijk"),
         QStringLiteral("b\nc\nd\nefgh") + background.left(2990), 10},
        {"control characters pasted into the background", Id::alternativebackground, QStringLiteral("abcdef"), 3,
         QStringLiteral("X\x07Y\x1b\u009bZ"), QStringLiteral("abcXYZdef"), 6},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownWindow w;
        ASSERT_TRUE(w.exposed);
        QWidget* field = w.fieldHolding(c.field, c.before);
        put_cursor(field, c.at);
        if (c.pasted.isEmpty())
            QTest::keyClicks(field, QStringLiteral("x"));
        else
            paste(field, c.pasted);

        EXPECT_EQ(w.shown(c.field), c.after);
        EXPECT_EQ(QString::fromStdString(w.form.control(c.field).text), c.after);
        EXPECT_EQ(cursor_of(field), c.cursor);
        // The next key is tried only where the field still has room. It must land at the reported
        // cursor.
        if (c.after.size() < layout_of(c.field).max_length) {
            QTest::keyClicks(field, QStringLiteral("Z"));
            EXPECT_EQ(w.shown(c.field), QString(c.after).insert(c.cursor, u'Z')) << "the next key";
        }
    }
}

// Undo and redo step through the user's own edits, a paste that went in only in part among
// them, as a step of its own.
TEST(WindowTextFields, UndoStepsThroughTheUsersEdits)
{
    struct Case {
        Id field;
        QString pasted;
    };
    // 3008 letters cycling a to z. The name gets 30 of them and the background all 3008, so each
    // paste goes over its field's limit and only the first max_length go in.
    QString long_text;
    for (int i = 0; i < 3008; ++i)
        long_text += QChar(u'a' + i % 26);
    const QString with_controls = QStringLiteral("X\x07Y");
    const Case cases[] = {
        {Id::PCname, long_text.left(30)},
        {Id::PCname, with_controls},
        {Id::alternativebackground, long_text},
        {Id::alternativebackground, with_controls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(layout_of(c.field).name) + ", pasted " + std::to_string(c.pasted.size()) +
                     " characters");
        ShownWindow w;
        ASSERT_TRUE(w.exposed);
        QWidget* field = w.window.widget(c.field);
        const QString went_in =
            c.pasted == with_controls ? QStringLiteral("XY") : c.pasted.left(layout_of(c.field).max_length);
        auto expect_shown = [&](const QString& text, const char* when) {
            // Sizes are compared first, so a length mismatch is reported on its own before a
            // comparison of two long texts.
            EXPECT_EQ(w.shown(c.field).size(), text.size()) << when;
            EXPECT_EQ(w.shown(c.field), text) << when;
            EXPECT_EQ(QString::fromStdString(w.form.control(c.field).text), text) << when;
        };

        QTest::keyClicks(field, QStringLiteral("abc"));
        // Ctrl+A selects the typed "abc", so the paste replaces it, and undoing the paste must
        // bring "abc" back.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        paste(field, c.pasted);
        expect_shown(went_in, "after the paste");
        // A key right after a paste is a step of its own in the one-line field, as after any
        // paste there; the multi-line field joins it to the paste, as it does any paste's.
        if (went_in == QStringLiteral("XY") && c.field == Id::PCname) {
            QTest::keyClicks(field, QStringLiteral("Z"));
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            expect_shown(went_in, "after the key and an undo");
        }
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        expect_shown(QStringLiteral("abc"), "after undoing the paste");
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        expect_shown(went_in, "after a redo");
    }
}

TEST_F(Window, TypedAlternativeBackgroundReachesTheForm)
{
    auto* edit = as<QPlainTextEdit>(Id::alternativebackground);
    QTest::keyClicks(edit, QStringLiteral("Raised by wolves"));
    // Typing into the multi-line field reaches both the widget and the form.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Raised by wolves"));
    EXPECT_EQ(form.control(Id::alternativebackground).text, "Raised by wolves");
}

TEST_F(Window, QuitEndsTheProgram)
{
    // Quit emits `ended` exactly once and marks the form as ended.
    QSignalSpy ended(&window, &MainWindow::ended);
    click(Id::Quit);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(form.ended());
}

class SaveThroughTheDialog : public Window {
protected:
    // A name left unanswered would open the real dialog in the next test.
    void TearDown() override { QtSaveDialog::setNextFileName(std::nullopt); }

    // QTemporaryDir removes itself and its files when the fixture goes, so each test writes into a
    // fresh empty folder.
    QTemporaryDir dir;
};

TEST_F(SaveThroughTheDialog, WritesTheSheetUnderTheChosenNameWithTxtAdded)
{
    ASSERT_TRUE(dir.isValid());
    QTest::keyClicks(as<QLineEdit>(Id::PCname), QStringLiteral("Brannoc"));
    click(Id::ST_plus);
    doubleClickEntry(Id::Spell_list, QStringLiteral("Unseen Force"));

    // The dialog's next answer is set ahead of the click. "sheet" has no extension, so the saved
    // file must be "sheet.txt", and it must be the only file in the folder.
    QtSaveDialog::setNextFileName(dir.filePath(QStringLiteral("sheet")));
    click(Id::SAVE);

    QFile file(dir.filePath(QStringLiteral("sheet.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray bytes = file.readAll();
    const std::string expected = sheet_file(form);
    // The file's bytes must equal sheet_file(form) exactly, and the sheet must contain both the
    // typed name and the bought spell.
    EXPECT_EQ(std::string(bytes.constData(), std::size_t(bytes.size())), expected);
    EXPECT_NE(expected.find("Brannoc"), std::string::npos);
    EXPECT_NE(expected.find("Unseen Force"), std::string::npos);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sheet.txt")});
    EXPECT_EQ(shown(Id::message_window), QString());
}

TEST_F(SaveThroughTheDialog, CancelWritesNothing)
{
    ASSERT_TRUE(dir.isValid());
    // A name made up from nothing would land in the working folder: make that the empty one.
    const QString was = QDir::currentPath();
    // If setCurrent fails the assertion returns at once, before the working folder is changed, so
    // the restore below is never needed then.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // An empty name is the dialog's cancel. The folder, hidden files included, must stay empty and
    // the message pane blank.
    QtSaveDialog::setNextFileName(QString());
    click(Id::SAVE);
    QDir::setCurrent(was);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(shown(Id::message_window), QString());
}

} // namespace
} // namespace velmora::test

int main(int argc, char* argv[])
{
    // offscreen is used only when QT_QPA_PLATFORM is unset, so the same binary can be run against
    // a real display by setting it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication comes before InitGoogleTest, so Qt takes the arguments it recognises out of
    // argc and argv before gtest parses them.
    QApplication app(argc, argv);
    // Fusion is set so that every platform uses the same style, and widgets are drawn and measured
    // alike wherever the tests run.
    QApplication::setStyle(QStringLiteral("Fusion"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
