/*
 * Measures whether the texts of the program's windows fit the controls that show them. FitCheck
 * goes through a window's child controls, works out the size a text needs from the control's font
 * and the room it has from the style, and collects a Misfit where the room is too small; the tests
 * turn those into failures. A window has to be shown before the walk, since labels in a hidden
 * window and the lists of hidden combo boxes are passed over.
 */
#include "Effect.h"
#include "Indicators.h"
#include "Scene.h"
#include "TempDir.h"
#include "WindowMakers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A text as the control shows it: "&" marks the mnemonic, "&&" is an ampersand.
QString shown(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // The character after "&" is taken as it stands, so "&Open" gives "Open" and "A && B"
        // gives "A & B". A lone "&" at the very end has nothing to mark and is kept.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

// The room a text needs in one control's font: the widest line and the lines' height.
QSize needed(const QFontMetrics& fm, const QString& text) {
    const QStringList lines = shown(text).split(u'\n');
    int width = 0;
    for (const QString& line : lines) {
        width = std::max(width, fm.horizontalAdvance(line));
    }
    // The first line takes the font's full height and each further one a line spacing: three lines
    // need height + 2 x spacing. An empty text still splits into one line, so it needs one line's
    // height and no width.
    return {width, fm.height() + fm.lineSpacing() * int(lines.size() - 1)};
}

// One text that does not fit, or one label that is covered. For a covered label the fields are
// used differently: font says what covers it, need is the size of the letters and room is the size
// of the part hidden.
struct Misfit {
    QString control;
    QString font;
    QString text;
    QSize need;
    QSize room;
};

class FitCheck {
public:
    std::vector<Misfit> misfits;

    // Goes through the children at any depth, but not the window itself. Check boxes, radio
    // buttons, push buttons and tool buttons all come in as QAbstractButton and are told apart in
    // button().
    void walk(QWidget& window) {
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (auto* l = qobject_cast<QLabel*>(w)) {
                label(*l);
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                button(*b);
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                groupTitle(*g);
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                comboEntries(*c);
            }
        }
    }

private:
    void check(const QWidget& w, const QString& text, QSize need, QSize room) {
        // Being too large in one direction is enough; a text exactly as large as its room fits.
        if (need.width() > room.width() || need.height() > room.height()) {
            // QFontInfo gives the family really in use, which may be a substitute for the one
            // asked for, so a failure caused by a missing font can be recognised. The size is the
            // one asked for.
            const QFontInfo face(w.font());
            misfits.push_back({w.objectName(),
                               face.family() + u' ' + QString::number(w.font().pointSizeF()), text,
                               need, room});
        }
    }

    void label(const QLabel& l) {
        // A menu not open has not laid its entries out yet; it sizes them as it opens.
        if (l.text().isEmpty() || !l.pixmap().isNull() || !l.window()->isVisible()) {
            return;
        }
        const QRect room =
            l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
        const QFontMetrics fm = l.fontMetrics();
        // Rich text counts as empty, because its markup would be measured as letters. Without word
        // wrap such a label must still have room for one line's height.
        const QString text = l.textFormat() == Qt::RichText ? QString() : l.text();
        if (l.wordWrap()) {
            // The width is the label's own and the height practically unlimited, so the text wraps
            // as it does in the label and the result tells how tall it becomes.
            const QRect used = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                               int(l.alignment()) | Qt::TextWordWrap, text);
            check(l, text, used.size(), room.size());
            return;
        }
        check(l, text, needed(fm, text), room.size());
        // Repeats the label's own alignment to find where the letters lie within it. The size is
        // cut to the room, since a text that is too large has been reported just above.
        uncovered(l, QStyle::alignedRect(l.layoutDirection(), l.alignment(),
                                         needed(fm, text).boundedTo(room.size()), room));
    }

    // A control placed over a label's letters (a later sibling is drawn on top) hides them.
    void uncovered(const QLabel& l, const QRect& letters) {
        const QWidget* parent = l.parentWidget();
        if (!parent || !l.isVisible()) {
            return;
        }
        // The letters are in the label's coordinates and the siblings' geometry in the parent's,
        // so they are moved before the two are compared.
        const QRect drawn = letters.translated(l.pos());
        const QObjectList& siblings = parent->children();
        // Starts behind the label, as earlier siblings are drawn beneath it. The list may also
        // hold objects that are no widgets, such as layouts, hence the cast; a dialog that is a
        // child of the same parent is a window of its own and covers nothing here.
        for (qsizetype i = siblings.indexOf(&l) + 1; i < siblings.size(); ++i) {
            const auto* w = qobject_cast<const QWidget*>(siblings[i]);
            if (w && w->isVisible() && !w->isWindow() && w->geometry().intersects(drawn)) {
                misfits.push_back({l.objectName(), QStringLiteral("covered by ") + w->objectName(),
                                   l.text(), drawn.size(),
                                   drawn.intersected(w->geometry()).size()});
            }
        }
    }

    void button(const QAbstractButton& b) {
        if (b.text().isEmpty()) {
            return;
        }
        const QFontMetrics fm = b.fontMetrics();
        // The style works out the contents from this option, so it gets the button's state, text
        // and icon first. For check boxes and radio buttons the rectangle it gives leaves out the
        // indicator.
        QStyleOptionButton opt;
        opt.initFrom(&b);
        opt.text = b.text();
        opt.icon = b.icon();
        opt.iconSize = b.iconSize();
        QSize need = needed(fm, b.text());
        if (qobject_cast<const QCheckBox*>(&b)) {
            check(b, b.text(), need,
                  b.style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, &b).size());
        } else if (qobject_cast<const QRadioButton*>(&b)) {
            check(b, b.text(), need,
                  b.style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, &b).size());
        } else if (qobject_cast<const QPushButton*>(&b)) {
            if (!b.icon().isNull()) {
                // The icon stands beside the text and takes 4 pixels more than its own width: a
                // 16-pixel icon adds 20.
                need.rwidth() += b.iconSize().width() + 4;
            }
            // The text is centred in the button and may reach into its margins, not past them:
            // only the letters themselves must keep inside.
            need.setHeight(b.fontMetrics().tightBoundingRect(shown(b.text())).height());
            check(b, b.text(), need,
                  b.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &b).size());
        } else if (auto* t = qobject_cast<const QToolButton*>(&b)) {
            const bool iconShown = !t->icon().isNull();
            // With an icon alone the text is not drawn, so it needs no room. A tool button without
            // an icon shows its text whatever its style says, and is measured.
            if (iconShown && t->toolButtonStyle() == Qt::ToolButtonIconOnly) {
                return;
            }
            const int frame = b.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &b);
            if (iconShown && t->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) {
                // An icon above the text takes from the height, one beside it from the width.
                need.rheight() += t->iconSize().height();
            } else if (iconShown && t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
                need.rwidth() += t->iconSize().width();
            }
            check(b, b.text(), need, b.rect().adjusted(frame, frame, -frame, -frame).size());
        }
    }

    void groupTitle(const QGroupBox& g) {
        if (g.title().isEmpty()) {
            return;
        }
        QStyleOptionGroupBox opt;
        opt.initFrom(&g);
        opt.text = g.title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.textAlignment = g.alignment();
        const QRect label =
            g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
        // The title's box starts one indent in; it must end an indent before the frame does.
        const QSize room(g.width() - 2 * std::max(0, label.left()), label.height());
        check(g, g.title(), needed(g.fontMetrics(), g.title()), room);
    }

    void comboEntries(const QComboBox& c) {
        QStyleOptionComboBox opt;
        opt.initFrom(&c);
        opt.editable = c.isEditable();
        opt.frame = c.hasFrame();
        QSize field =
            c.style()
                ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &c)
                .size();
        if (c.isEditable()) {
            // The line edit keeps a margin of two pixels on either side of its text.
            field.rwidth() -= 2 * 2;
        }
        // All entries are measured, not just the current one, since any of them can be chosen and
        // must then fit the closed box.
        for (int i = 0; i < c.count(); ++i) {
            check(c, c.itemText(i), needed(c.fontMetrics(), c.itemText(i)), field);
        }
        comboPopup(c);
    }

    // The open list shows each entry whole too: it is as wide as its widest entry needs.
    void comboPopup(const QComboBox& shownBox) {
        // Opening the list changes the box, while the checks take their controls as const.
        auto& c = const_cast<QComboBox&>(shownBox);
        if (c.count() == 0 || !c.isVisible()) {
            return;
        }
        // The list gets its final width as it opens, so the viewport is measured after this call
        // and the list is closed again at the end.
        c.showPopup();
        QAbstractItemView& list = *c.view();
        const int room = list.viewport()->width();
        for (int i = 0; i < c.count(); ++i) {
            // The menu style's frame and margins on both sides of the text.
            const int need = list.fontMetrics().horizontalAdvance(shown(c.itemText(i))) + 12;
            // Heights are set to 0 on both sides, so the width alone decides. An entry with 88
            // pixels of letters needs 100.
            check(c, c.itemText(i), {need, 0}, {room, 0});
        }
        c.hidePopup();
    }
};

class TextsFit : public ::testing::TestWithParam<WindowMaker> {};
} // namespace

// Names the window when a parameter is printed. It stands outside the unnamed namespace because
// ClosingWindowsTest.cpp declares the same function and relies on this body.
void PrintTo(const WindowMaker& maker, std::ostream* os) {
    *os << maker.name;
}

namespace {

// The failures are not fatal, so one run lists all the misfits of a window. The state says how the
// window was filled.
void expectFit(const char* window, QWidget& built, const QString& state) {
    FitCheck fit;
    fit.walk(built);
    for (const Misfit& m : fit.misfits) {
        ADD_FAILURE() << window << '/' << m.control.toStdString() << ' ' << state.toStdString()
                      << ": «" << m.text.toStdString() << "» needs " << m.need.width() << "x"
                      << m.need.height() << ", has " << m.room.width() << "x" << m.room.height()
                      << " in " << m.font.toStdString();
    }
}

// Builds the window of that name; an unknown name throws, so no caller gets a null window.
std::unique_ptr<QWidget> make(const char* name, WindowContext& context) {
    for (const WindowMaker& m : windowMakers()) {
        if (qstrcmp(m.name, name) == 0) {
            return m.make(context);
        }
    }
    throw std::invalid_argument(name);
}

} // namespace

// Every design text shows whole in its control, in the faces the set-up installs, for every
// device type a project can have.
TEST_P(TextsFit, EveryTextFitsItsControl) {
    for (uint8_t type = 0; type < 4; ++type) {
        WindowContext context;
        // Set before the window is made, so that it is built for this type. The context is
        // declared first and thus outlives the window that uses it.
        context.state.ProjectType = type;
        std::unique_ptr<QWidget> window = GetParam().make(context);
        ASSERT_EQ(window->objectName(), QLatin1String(GetParam().name));
        window->show();
        expectFit(GetParam().name, *window, QStringLiteral("type %1").arg(type));
    }
}

// The numbers the windows fill in fit at their largest too.
TEST(TextsFitAtTheirLargest, FullScenesAndLongestTracks) {
    {
        TempDir dir;
        Scene full;
        for (int c = 0; c < Scene::Channels; ++c) {
            // Fills all channels up to their limit, each point at a place of its own, so the
            // window has the largest counts to show.
            for (int k = 0; k < SceneChannel::MaxPoints; ++k) {
                full.addPoint(c, QPoint(k, c));
            }
        }
        QString error;
        const QString path = dir.path(QStringLiteral("full.scn"));
        ASSERT_TRUE(writeSceneFile(path, full, &error));
        WindowContext context;
        std::unique_ptr<QWidget> window = make("View", context);
        // The cast holds because make() was asked for "View". The scene is loaded before the
        // window is shown and measured.
        static_cast<View&>(*window).openSceneFiles(path, {});
        window->show();
        expectFit("View", *window, QStringLiteral("with 254 points a channel"));
    }
    for (uint8_t type = 0; type < 4; ++type) {
        WindowContext context;
        context.state.ProjectType = type;
        context.state.TrackCount = MainModule::MaxListEntries;
        // The totals are set directly in the state, so no files are needed: 255 effects of 32000
        // frames make 8160000.
        context.state.TrackFrames = MainModule::MaxListEntries * Effect::MaxFrames;
        std::unique_ptr<QWidget> window = make("frmProshivka", context);
        window->show();
        expectFit("frmProshivka", *window, QStringLiteral("with the longest track"));
    }
}

namespace {
struct Largest {
    const char* window;
    const char* control;
    QString text; // the widest text the program puts there
};
} // namespace

// The counters and numbers the players and the editor fill in, at their widest: an effect of
// 32000 frames, a track of 255 of them.
TEST(TextsFitAtTheirLargest, CountersAndNumbers) {
    const long long longestTrack = MainModule::MaxListEntries * Effect::MaxFrames;
    // The counters come from counterText(), so a change of its format is measured here too. The
    // time is the length of the longest effect: 32000 frames of 100 ms are 3200 seconds, or 53:20.
    const Largest cases[] = {
        {"Manager", "Label1", counterText(Effect::MaxFrames, Effect::MaxFrames)},
        {"EffEditor", "Label1", counterText(Effect::MaxFrames, Effect::MaxFrames)},
        {"EffEditor", "Label6", QStringLiteral(" 53:20/ 53:20")},
        {"EffEditor", "Label7", QString::number(Effect::MaxFrames)},
        {"Track", "Label2", counterText(longestTrack, longestTrack)},
        {"Track", "Label4", QString::number(Effect::MaxFrames)},
        {"frmTransmission", "Label9", counterText(longestTrack, longestTrack)},
    };
    for (const Largest& c : cases) {
        WindowContext context;
        std::unique_ptr<QWidget> window = make(c.window, context);
        window->show();
        auto* label = window->findChild<QLabel*>(QLatin1String(c.control));
        ASSERT_NE(label, nullptr) << c.window << '/' << c.control;
        label->setText(c.text);
        FitCheck fit;
        // The walk starts at the label's parent, because the siblings that might cover the label
        // are there. It meets other controls too, so their misfits are left out below.
        fit.walk(*label->parentWidget());
        for (const Misfit& m : fit.misfits) {
            if (m.control == QLatin1String(c.control)) {
                ADD_FAILURE() << c.window << '/' << c.control << ": «" << m.text.toStdString()
                              << "» needs " << m.need.width() << "x" << m.need.height() << ", has "
                              << m.room.width() << "x" << m.room.height() << " in "
                              << m.font.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllWindows, TextsFit, ::testing::ValuesIn(windowMakers()),
                         [](const ::testing::TestParamInfo<WindowMaker>& info) {
                             return std::string(info.param.name);
                         });
