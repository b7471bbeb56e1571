#include "DocumentHistory.h"
#include "Document.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A document of one number; every edit adds to it and is a step named after the amount.
struct Counter : Document {
    Counter() : Document(100) {}
    int value = 0;

    void add(int amount) {
        struct Step : DocumentStep {
            Step(Counter& c, int n) : DocumentStep(QStringLiteral("+%1").arg(n)), c(c), n(n) {}
            void undo() override { c.value -= n; }
            void redo() override { c.value += n; }
            Counter& c;
            int n;
        };
        push(new Step(*this, amount));
    }
    void lock(bool on) { setLockReason(on ? QStringLiteral("Заперто") : QString()); }
};

QStringList lines(const DocumentHistory& history) {
    QStringList out;
    for (int row = 0; row < history.rowCount(); ++row) {
        out << history.index(row, 0).data().toString();
    }
    return out;
}

} // namespace

TEST(DocumentHistory, ShowsTheStepsAndTakesTheDocumentToTheOneChosenUnlessLocked) {
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::black);
    DocumentHistory history(QStringLiteral("Начало"), QIcon(QPixmap::fromImage(dot)));
    EXPECT_EQ(history.rowCount(), 0);
    EXPECT_EQ(history.currentRow(), -1);
    EXPECT_FALSE(history.choose(0));

    auto doc = std::make_unique<Counter>();
    history.setDocument(doc.get());
    doc->add(1);
    doc->add(10);
    doc->setClean();
    doc->add(100);
    EXPECT_EQ(lines(history), QStringList({"Начало", "+1", "+10", "+100"}));
    EXPECT_EQ(history.currentRow(), 3);
    const auto saved = [&history](int row) {
        return !history.index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull();
    };
    EXPECT_TRUE(saved(2));
    EXPECT_FALSE(saved(3));

    EXPECT_TRUE(history.choose(1));
    EXPECT_EQ(doc->value, 1);
    EXPECT_EQ(history.currentRow(), 1);

    // Under the lock nothing moves, neither through the history nor through undo and redo.
    doc->lock(true);
    EXPECT_FALSE(history.choose(3));
    doc->redo();
    doc->undo();
    EXPECT_EQ(doc->value, 1);
    EXPECT_EQ(history.currentRow(), 1);
    doc->lock(false);
    EXPECT_TRUE(history.choose(3));
    EXPECT_EQ(doc->value, 111);

    // Rows outside the history are refused; a document that goes takes its lines with it.
    EXPECT_FALSE(history.choose(5));
    EXPECT_FALSE(history.choose(-1));
    doc.reset();
    EXPECT_EQ(history.rowCount(), 0);
}
