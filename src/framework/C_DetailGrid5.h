#pragma once
// The record-editing screen: "&Novo", "&Grava" and "&Sair", the permissions of
// the session, saving in one transaction, a read-only mode for sessions that
// may not change records, and the question about unsaved changes on closing.

#include "C_Form5.h"

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace talvo {

class Query;

class TF_DetailGrid5 : public TDialogoFechamento {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);

    QToolBar* ToolBar1 = nullptr;
    QToolButton* B_Novo = nullptr;
    QToolButton* B_Grava = nullptr;
    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Grava1 = nullptr;
    QAction* Sair1 = nullptr;
    QMenu* PopupMenu2 = nullptr;  // for the descendants' grids
    QWidget* Conteudo = nullptr;

    Query* MainTable = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    bool SaveObjectsNow = false;
    // Called inside the save transaction (true when deleting).
    std::function<void(bool)> OnCommit = [](bool) {};
    std::function<void(bool)> OnCancel = [](bool) {};
    QWidget* FirstTabField = nullptr;

    // Record operations, called by the screen that opens the editor.
    void NovoRegistro(Query& dados);
    void AlteraRegistro(Query& dados);
    // Asks (when pergunta) "Deseja excluir registro?"; deletes only on Yes.
    // Returns the answer (QMessageBox::Yes/No), Yes when not asked.
    int ExcluiRegistro(Query& dados, bool pergunta);
    void ConsultaRegistro(Query& dados);

    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();

    // Translatable texts.
    static QString IDS_0();
    static QString IDS_1();

protected:
    // The screen's show handler: descendants prepare a fresh record here.
    virtual void FormShow() {}
    void showEvent(QShowEvent* event) override;
    bool podeFechar() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int exibeModal();
    void leiaPermissoes();
    void aplicaSomenteLeitura();
    void desfazSomenteLeitura();

    struct TSavedObject {
        QObject* SavedObject;
        QString SavedClass;
        bool Enabled;
        int EditTriggers;
    };
    std::vector<TSavedObject> SavedObjects;
    bool showHandlerRemovido_ = false;
};

} // namespace talvo
