// The scene editor's questions: the file dialogs, the colour dialog and the messages of its
// «Файл» and «Вид» menus. The window asks, the document does what the answers say.
#include "View.h"

#include "DocumentFileFlow.h"
#include "Prompts.h"

#include <QImageReader>

// The list follows the image formats Qt reports at run time. A bar parts a caption from its
// patterns, and semicolons part the patterns: with only png and jpg supported the result is
// "Картинки|*.png;*.jpg|Все файлы|*".
QString View::pictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    }
    return QStringLiteral("Картинки|") + patterns.join(u';') + QStringLiteral("|Все файлы|*");
}

// True means the scene may be dropped. An unchanged scene passes without a question; otherwise
// saveScene goes along as the way to save, and its false stands for a cancelled file dialog as
// well as a failed write.
bool View::settleChanges() {
    return !m_document.isModified() || m_prompts.settleChanges(SaveQuestion, SceneDocument::Title,
                                                               [this] { return saveScene(); });
}

void View::newScene() {
    if (settleChanges()) {
        m_document.newScene();
    }
}

bool View::saveScene() {
    return DocumentFileFlow(m_prompts, SceneFilter)
        .save(m_document.fileName(),
              [this](const QString& path, QString* error) { return m_document.save(path, error); });
}

void View::openScene() {
    if (!settleChanges()) {
        return;
    }
    const QString path = m_prompts.openFile(SceneFilter, m_document.fileName());
    if (!path.isEmpty()) {
        openSceneFile(path);
    }
}

bool View::openSceneFile(const QString& path) {
    return DocumentFileFlow(m_prompts, SceneFilter)
        .open(path,
              [this](const QString& file, QString* error) { return m_document.open(file, error); });
}

void View::loadBackground() {
    const QString path = m_prompts.openFile(pictureFilter(), m_document.fileName());
    if (!path.isEmpty()) {
        loadBackgroundFile(path);
    }
}

bool View::loadBackgroundFile(const QString& path) {
    QString error;
    if (!m_document.loadBackgroundFile(path, &error)) {
        m_prompts.error(error);
        return false;
    }
    return true;
}

void View::togglePicture() {
    QString error;
    // `error` is read only for Unreadable; a picture that was not chosen has its own fixed text.
    switch (m_document.togglePicture(&error)) {
    case SceneDocument::PictureToggle::Done:
        break;
    case SceneDocument::PictureToggle::NotChosen:
        m_prompts.message(QStringLiteral("Картинка не выбрана!"), QStringLiteral("Ошибка!"),
                          Prompts::Icon::Critical);
        break;
    case SceneDocument::PictureToggle::Unreadable:
        m_prompts.error(error);
        break;
    }
}

// The background and the grid share m_dialogColor, so a colour chosen for one is where the dialog
// starts for the other. Cancelling leaves it unchanged.
std::optional<uint32_t> View::askColor() {
    const std::optional<QColor> chosen = m_prompts.chooseColor(m_dialogColor);
    if (!chosen || !chosen->isValid()) {
        return std::nullopt;
    }
    m_dialogColor = *chosen;
    return toColorValue(*chosen);
}

void View::chooseBackgroundColor() {
    if (const std::optional<uint32_t> color = askColor()) {
        m_document.setBackgroundColor(*color);
    }
}

void View::chooseGridColor() {
    if (const std::optional<uint32_t> color = askColor()) {
        m_document.setGridColor(*color);
    }
}
