#pragma once
// An operator played by a program: the library's screens driven from outside
// the library, as a host sees them — top-level windows and their controls
// found by object name, keys sent as key events, buttons clicked, and the
// message dialogs that come up answered and written down. Used by the host's
// demonstration and by the acceptance test.
//
// The weighing screen is modal: the call that opens it returns only when it
// closes. So the steps run on a timer inside whatever event loop is running,
// the screen's own included.

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <vector>

namespace talvo::roteiro {

// The visible top-level window of that object name; null when there is none.
QWidget* Janela(const QString& nome);
// The window of that name when it is the active one (the one the keyboard
// reaches): act on a window only once it is, as the operator would.
QWidget* JanelaAtiva(const QString& nome);

// A control of a window by object name; raises naming both when it is missing.
template <class T>
T* Controle(QWidget* janela, const QString& nome);

// The key as the operator presses it on the window (its focused control gets it).
void Tecla(QWidget* janela, int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
// Types the text into the edit (replacing what it holds) and presses Enter.
void Digita(QWidget* janela, const QString& edit, const QString& texto);
// Chooses the line and the production date of the production-entry screen.
void EscolheLinha(QWidget* entradaProducao, qint64 idLinha);
void EscolheData(QWidget* entradaProducao, const QDate& data);
// Makes the order of that O. P. (table id) and product the current one of the
// production-entry list; false while the list does not show it.
bool EscolheOrdem(QWidget* entradaProducao, qint64 idTabelaPcp, const QString& codigoProduto);

// Steps played in order, each polled until it says it is done.
class Roteiro : public QObject {
public:
    using Passo = std::function<bool()>;

    explicit Roteiro(int prazoPassoMs = 15000);

    // A step that waits: true when what it waits for has happened.
    void passo(const QString& descricao, Passo passo);
    // A step that acts: the action runs as an event of its own, so a modal
    // dialog it opens is answered while it waits.
    void acao(const QString& descricao, std::function<void()> acao);
    // Runs the call (which may block in a modal loop) while the steps play;
    // false when a step did not finish in time (falha() names it).
    bool executa(const std::function<void()>& chamada);

    // The message dialogs answered while the steps played, by their text.
    const QStringList& mensagens() const { return mensagens_; }
    const QString& falha() const { return falha_; }

private:
    void tique();
    // A modal dialog that is not one of the screens: written down and answered.
    bool respondeMensagem();

    struct Etapa {
        QString descricao;
        Passo passo;
    };
    std::vector<Etapa> etapas_;
    size_t atual_ = 0;
    int prazoPassoMs_;
    qint64 inicioPasso_ = 0;
    bool terminou_ = false;
    QStringList mensagens_;
    QString falha_;
    QTimer relogio_;
};

// The order an operator weighs on: its line, its production date (none: the
// list's own), its O. P. and product.
struct OrdemRoteiro {
    qint64 linha = 1;
    QDate data;
    qint64 op = 0;
    QString produto;
};

// The steps from the production-entry list to the weighing screen of the
// order: line and date, the order, "I&niciar", the weighing screen active (into tela).
void AbreTelaPesagem(Roteiro& r, const OrdemRoteiro& ordem, QWidget*& tela);
// AbreTelaPesagem, then the product typed, and F1 when the product did not
// open the weighing.
void AbrePesagem(Roteiro& r, const OrdemRoteiro& ordem, QWidget*& tela);
// The steps leaving the weighing screen and then the production-entry list.
void FechaTelas(Roteiro& r, QWidget*& tela);

template <class T>
T* Controle(QWidget* janela, const QString& nome)
{
    T* c = janela ? janela->findChild<T*>(nome) : nullptr;
    if (!c)
        throw std::runtime_error(QStringLiteral("%1 sem o controle %2")
                                     .arg(janela ? janela->objectName() : QStringLiteral("(nenhuma janela)"), nome)
                                     .toStdString());
    return c;
}

} // namespace talvo::roteiro
