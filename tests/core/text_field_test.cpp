// Edits of the two fields the user types into: what goes in, and what stays.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "form/utf8.h"

namespace velmora {
namespace {

using TextField = test::LoadedForm;

// Appends `unit` `times` times, so zero gives an empty string; for example, repeated("ab", 3)
// yields "ababab".
std::string repeated(std::string_view unit, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += unit;
    return out;
}

// At its limit already, so any insertion that replaces nothing fits nothing.
const std::string full_name = "ABCDEFGHIJKLMNOPQRSTUV"; // 22, the name's limit

TEST_F(TextField, AnEditKeepsWhatStaysAndTakesOnlyWhatFits)
{
    // from and to bound the half-open range that `inserted` replaces; went_in is what both Fit and
    // Edit must return, after is the field's text after Edit.
    struct Case {
        const char* what;
        Id field;
        std::string before;
        std::size_t from, to;
        std::string inserted;
        std::string went_in;
        std::string after;
    };
    // The field takes five of "INSERTED" here, so its room is 2995 + 5 = 3000 characters; the 2985
    // after the insertion point must all survive the cut.
    const std::string almost_full_background = repeated("a", 2995);
    // clang-format off
    const Case cases[] = {
        {"a key into a full name does nothing", Id::PCname, full_name, 5, 5, "x", "", full_name},
        {"a paste into the middle of a 20-character name takes the first two",
         Id::PCname, "ABCDEFGHIJKLMNOPQRST", 5, 5, "123", "12", "ABCDE12FGHIJKLMNOPQRST"},
        {"a selection gives its room to what replaces it",
         Id::PCname, full_name, 0, 3, "xyz12", "xyz", "xyzDEFGHIJKLMNOPQRSTUV"},
        {"a whole name replaced by a longer one keeps its first 22",
         Id::PCname, "abc", 0, 3, repeated("n", 30), repeated("n", 22), repeated("n", 22)},
        {"the limit counts characters, not bytes",
         Id::PCname, repeated("a", 21), 0, 0, "\xC3\x86\xC3\x98", "\xC3\x86", "\xC3\x86" + repeated("a", 21)},
        {"a line break pasted into the name becomes one blank, where it was pasted",
         Id::PCname, "abcdef", 3, 3, "X\r\nY", "X Y", "abcX Ydef"},
        {"NEL, LS and PS are line breaks too",
         Id::PCname, "", 0, 0, "a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9" "d", "a b c d", "a b c d"},
        {"C0, DEL and C1 controls do not go into the name; a tab neither",
         Id::PCname, "", 0, 0, "A\x7F" "B\xC2\x80" "C\xC2\x9F" "D\tE\x1B" "F", "ABCDEF", "ABCDEF"},
        {"a blank made of a line break counts toward the limit",
         Id::PCname, repeated("a", 20), 20, 20, "\r\nbc", " b", repeated("a", 20) + " b"},
        {"the background keeps CR, LF and tabs, makes NEL, LS and PS line feeds, drops other controls",
         Id::alternativebackground, "", 0, 0,
         "a\r\nb\tc\xC2\x85" "d\xE2\x80\xA8" "e\xE2\x80\xA9" "f\x7F" "g\xC2\x9Bh\x07i",
         "a\r\nb\tc\nd\ne\nfghi", "a\r\nb\tc\nd\ne\nfghi"},
        {"a paste near the start of 2995 characters takes five and loses none of them",
         Id::alternativebackground, almost_full_background, 10, 10, "INSERTED", "INSER",
         repeated("a", 10) + "INSER" + repeated("a", 2985)},
        {"positions past the end mean the end",
         Id::PCname, "abc", 40, 50, "d", "d", "abcd"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Labels every failure in this pass of the loop with the case's description.
        SCOPED_TRACE(c.what);
        set(c.field, c.before);
        // Fit runs first, on the untouched text, and must report exactly what Edit will then
        // insert.
        EXPECT_EQ(form.Fit(c.field, c.from, c.to, c.inserted), c.went_in);
        // Fit only measures; if it wrote, the Edit that follows would start from the wrong text.
        EXPECT_EQ(text(c.field), c.before) << "Fit changed the field";
        // Edit on the same before-text must agree with Fit and then apply the change.
        EXPECT_EQ(form.Edit(c.field, c.from, c.to, c.inserted), c.went_in);
        EXPECT_EQ(text(c.field), c.after);
    }
}

// Only the two editable fields take typed text; every other control is the rules' alone.
TEST_F(TextField, ControlsTheUserCannotEditTakeNothing)
{
    // A stat field, the message window, the description pane, a button and a label: one of each
    // kind the rules alone write.
    for (const Id id : {Id::Strength, Id::message_window, Id::background_explanations, Id::SAVE, Id::Label1}) {
        const std::string before = text(id);
        EXPECT_EQ(form.Edit(id, 0, 0, "x"), "") << layout_of(id).name;
        // Type returns nothing to compare, so only the unchanged text shows it was refused.
        form.Type(id, "x");
        EXPECT_EQ(text(id), before) << layout_of(id).name;
    }
}

} // namespace
} // namespace velmora
