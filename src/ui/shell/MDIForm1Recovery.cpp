// The main window's part in keeping unsaved work: which documents are copied, and bringing the
// copies back at start.
#include "MDIForm1.h"

#include "Effect.h"
#include "MainModule.h"
#include "ProjectCopy.h"
#include "Prompts.h"
#include "Recovery.h"
#include "RecoveryOffer.h"
#include "Scene.h"
#include "SceneDocument.h"
#include "View.h"
#include "frmRecovery.h"

#include <memory>

// Gives the recovery writer a way to encode the project, the scene and the effect, and puts left
// copies back at start. Each watch carries a kind word, and restoreCopy picks the target document
// by that word, so the two must agree. The editors may exist before or after the recovery is set:
// setRecovery runs both editor watches itself, and each returns early while its half is missing.
void MDIForm1::setRecovery(Recovery& recovery) {
    m_recovery = &recovery;
    connect(&recovery.writer(), &RecoveryWriter::failed, this,
            [this](const QString& reason) { m_prompts.error(reason); });
    recovery.watch(
        QStringLiteral("project"), m_project,
        [this] { return encodeProjectCopy(m_project.copy()); },
        [this] { return m_project.fileName(); }, this);
    watchEffect();
    watchScene();
}

void MDIForm1::watchScene() {
    if (!m_recovery || !m_view) {
        return;
    }
    // The scene editor is kept until the end: its copy goes when its work is saved or settled.
    SceneDocument& editor = m_view->document();
    m_recovery->watch(
        QStringLiteral("scene"), editor, [&editor] { return encodeScene(editor.scene()); },
        [&editor] { return editor.fileName(); }, m_view);
}

void MDIForm1::watchEffect() {
    if (!m_recovery || !m_effEditor) {
        return;
    }
    // The copy lives as long as the editor: closing it (after its question) takes the copy away.
    EffEditor* editor = m_effEditor;
    // The lambdas hold the local pointer, not the member, so this watch stays with this editor if
    // m_effEditor changes later.
    m_recovery->watch(
        QStringLiteral("effect"), editor->document(),
        [editor] { return encodeEffect(editor->effect()); },
        [editor] { return editor->document().fileName(); }, editor);
}

void MDIForm1::offerRecovery() {
    if (!m_recovery) {
        return;
    }
    std::vector<RecoveryCopy> copies = m_recovery->leftCopies();
    if (copies.empty()) {
        return;
    }
    // The callback shares ownership of the offer, which therefore lives as long as the callback
    // does, past the end of this function.
    auto offer = std::make_shared<RecoveryOffer>(*m_recovery, copies);
    auto* dialog = new frmRecovery(
        copies, m_prompts,
        [this, offer](frmRecovery::Choice choice) {
            // A choice other than Discard or Restore does nothing here.
            if (choice == frmRecovery::Choice::Discard) {
                offer->discardAll();
            } else if (choice == frmRecovery::Choice::Restore) {
                const QStringList failures = offer->restore(
                    [this](const RecoveryCopy& copy, const QByteArray& bytes, QString* error) {
                        return restoreCopy(copy, bytes, error);
                    });
                if (!failures.isEmpty()) {
                    m_prompts.error(failures.join(QStringLiteral("\n\n")));
                }
            }
        },
        this);
    showDialog(dialog);
}

bool MDIForm1::restoreCopy(const RecoveryCopy& copy, const QByteArray& bytes, QString* error) {
    if (copy.kind == QLatin1String("project")) {
        // Decoded in full before the open project is touched, so an unreadable copy leaves it as
        // it was.
        const std::optional<ProjectCopy> project = decodeProjectCopy(bytes, error);
        if (!project) {
            return false;
        }
        m_project.restore(*project, copy.original);
        return true;
    }
    if (copy.kind == QLatin1String("effect")) {
        // The document belongs to the editor, so the editor must be there before the restore.
        showEffectsEditor();
        return m_effEditor->document().restore(bytes, copy.original, error);
    }
    // Every kind other than project and effect is taken as a scene, and the editor is shown only
    // when its restore succeeds.
    if (!view().document().restore(bytes, copy.original, error)) {
        return false;
    }
    showSceneEditor();
    return true;
}
