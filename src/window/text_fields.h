#pragma once
#include <QString>

class QPlainTextEdit;
class QWidget;

namespace velmora {

class Form1;
struct LayoutRow;

// The widget of a text field of the layout table: read-only or editable, one line or
// several. An editable one keeps the form's text of its control in step with what it shows
// by itself, asking the form, which outlives the window, and nothing of the window.
QWidget* make_text_field(Form1& form, const LayoutRow& row, QWidget* parent);

// The characters a multi-line field holds, as it shows them: its plain-text read would
// turn no-break spaces into blanks. Paragraph and line separators are its line breaks.
QString text_of(const QPlainTextEdit* edit);

} // namespace velmora
