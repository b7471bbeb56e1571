#pragma once

#include "DragScope.h"
#include "Prompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

// Records every prompt the program shows and answers from queues the test fills beforehand.
// With a queue empty, the answering functions are asked, when set; without them questions are
// answered No, file dialogs cancelled and colour dialogs cancelled. A prompt shown while a drag
// is handled fails the test: a real one would open a modal loop inside the platform's drag.
class FakePrompts : public Prompts {
public:
    struct Shown {
        QString kind; // "message", "open", "save", "color", "beep"
        QString text;
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        // Where a file dialog started.
        DialogMemory::Start start = {};
    };

    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons) override {
        refuseInsideDrag(text);
        shown.push_back({QStringLiteral("message"), text, title, icon, buttons});
        if (buttons == Buttons::Ok) {
            return Answer::Ok;
        }
        if (answers.empty() && answerQuestion) {
            return answerQuestion();
        }
        return take(answers, Answer::No);
    }
    std::optional<QColor> chooseColor(const QColor& preset) override {
        refuseInsideDrag(preset.name());
        shown.push_back({QStringLiteral("color"), preset.name(), {}});
        if (colors.empty() && answerColor) {
            return answerColor();
        }
        return take(colors, std::optional<QColor>());
    }
    void beep() override {
        refuseInsideDrag(QStringLiteral("beep"));
        shown.push_back({QStringLiteral("beep"), {}, {}});
    }

    // The messages only, in the order shown.
    std::vector<Shown> messages() const {
        std::vector<Shown> out;
        for (const Shown& s : shown) {
            if (s.kind == QLatin1String("message")) {
                out.push_back(s);
            }
        }
        return out;
    }
    QStringList messageTexts() const {
        QStringList out;
        for (const Shown& s : messages()) {
            out << s.text;
        }
        return out;
    }

    // The file dialogs only, in the order shown.
    std::vector<Shown> fileDialogs() const {
        std::vector<Shown> out;
        for (const Shown& s : shown) {
            if (s.kind == QLatin1String("open") || s.kind == QLatin1String("save")) {
                out.push_back(s);
            }
        }
        return out;
    }

    std::vector<Shown> shown;
    std::deque<Answer> answers;
    std::deque<QString> files;
    std::deque<std::optional<QColor>> colors;
    std::function<Answer()> answerQuestion;
    std::function<QString(const QString& kind, const QString& filter)> answerFile;
    std::function<std::optional<QColor>()> answerColor;

protected:
    QString chooseFile(const QString& filter, FileDialogMode mode,
                       const DialogMemory::Start& start) override {
        refuseInsideDrag(filter);
        const QString kind =
            mode == FileDialogMode::Open ? QStringLiteral("open") : QStringLiteral("save");
        shown.push_back({kind, filter, {}, Icon::None, Buttons::Ok, start});
        return fileAnswer(kind, filter);
    }

private:
    QString fileAnswer(const QString& kind, const QString& filter) {
        if (files.empty() && answerFile) {
            return answerFile(kind, filter);
        }
        return take(files, QString());
    }
    static void refuseInsideDrag(const QString& what) {
        if (DragScope::active()) {
            ADD_FAILURE() << "a prompt was shown while a drag was handled: " << what.toStdString();
        }
    }
    template <typename T> static T take(std::deque<T>& queue, T fallback) {
        if (queue.empty()) {
            return fallback;
        }
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};
