// The second yardstick for the planner's start-up: the planner's controls as Qt's standard
// widgets, and nothing else. Every control of the layout table is made once, of the same
// kind, at the same place, in the same font and colours, with the tool tip, text, list
// entries and selection it shows at start-up, in the planner's style and window font; there
// are no handlers, no mirror of the form and no background picture. What the planner takes
// beyond this is what the program itself adds to Qt's own cost of these controls.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "sheet/form1.h"
#include "sheet/layout.h"
#include "window/main_window.h"

namespace {

using namespace velmora;

QString qt(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A colour of the system's scheme is the palette's own: only a fixed colour changes it.
void colour(QWidget* w, QPalette::ColorRole role, Colour c)
{
    if (is_scheme(c))
        return;
    QPalette palette = w->palette();
    palette.setColor(role, QColor(red_of(c), green_of(c), blue_of(c)));
    w->setPalette(palette);
}

QWidget* make(const LayoutRow& row, const Control& shown, QWidget* window)
{
    const Qt::Alignment align = row.align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    switch (row.kind) {
    case Kind::Button: {
        auto* button = new QPushButton(qt(shown.text), window);
        colour(button, QPalette::Button, shown.back);
        colour(button, QPalette::ButtonText, shown.fore);
        return button;
    }
    case Kind::Label: {
        auto* label = new QLabel(qt(shown.text), window);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(align | Qt::AlignTop);
        colour(label, QPalette::WindowText, shown.fore);
        return label;
    }
    case Kind::TextField: {
        QWidget* field = nullptr;
        if (row.multi_line) {
            auto* edit = new QPlainTextEdit(qt(shown.text), window);
            edit->setReadOnly(row.read_only);
            edit->setVerticalScrollBarPolicy(row.scroll_bar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            field = edit;
        } else {
            auto* edit = new QLineEdit(qt(shown.text), window);
            edit->setReadOnly(row.read_only);
            edit->setAlignment(align | Qt::AlignVCenter);
            field = edit;
        }
        colour(field, QPalette::Base, shown.back);
        colour(field, QPalette::Text, shown.fore);
        return field;
    }
    case Kind::List: {
        auto* list = new QListWidget(window);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setUniformItemSizes(true);
        for (const std::string& item : shown.items)
            list->addItem(qt(item));
        list->setCurrentRow(shown.list_index);
        colour(list, QPalette::Base, shown.back);
        colour(list, QPalette::Text, shown.fore);
        return list;
    }
    }
    return nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(design_font(8.25, true));

    // What each control shows at start-up: the form after its load step, read once.
    Form1 form;
    form.Form_Load();

    QWidget window;
    window.setWindowTitle(qt(window_caption));
    window.resize(pixels(window_client_width), pixels(window_client_height));
    for (const LayoutRow& row : layout_table) {
        const Control& shown = form.control(row.id);
        QWidget* w = make(row, shown, &window);
        if (const QFont font = design_font(row.points, row.bold, row.italic); font != window.font())
            w->setFont(font);
        w->setGeometry(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height));
        // A caption as tall as two lines wraps, as the planner's does.
        if (auto* label = qobject_cast<QLabel*>(w); label && pixels(row.height) >= 2 * label->fontMetrics().height())
            label->setWordWrap(true);
        if (!row.tool_tip.empty())
            w->setToolTip(qt(row.tool_tip));
        w->setVisible(shown.visible);
    }
    window.show();
    return app.exec();
}
