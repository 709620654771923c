/*
 * Implements a polled script of screen steps, plus helpers that find windows and controls by
 * object name. A 20 ms timer calls tique while any event loop runs, including modal ones, and
 * executa's own loop does the same after the driving call returns. Each tick first answers a
 * foreign modal dialog, then polls the current step until it returns true, throws or passes its
 * deadline. Actions become steps that post themselves as zero-delay events and pass at once. The
 * screen helpers at the end only queue steps; nothing runs before executa.
 */
#include "RoteiroTelas.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <stdexcept>

namespace talvo::roteiro {

namespace {

// Windows the steps drive themselves; every other modal dialog is a message.
const QStringList Telas{QStringLiteral("F_PesagemDesossa"), QStringLiteral("F_PesagemDesossaDetalhe")};

// Press and release go straight to the widget through synchronous sendEvent, so the widget does
// not need keyboard focus.
void enviaTecla(QWidget* alvo, int tecla, Qt::KeyboardModifiers modificadores)
{
    QKeyEvent pressiona(QEvent::KeyPress, tecla, modificadores);
    QKeyEvent solta(QEvent::KeyRelease, tecla, modificadores);
    QApplication::sendEvent(alvo, &pressiona);
    QApplication::sendEvent(alvo, &solta);
}

} // namespace

QWidget* Janela(const QString& nome)
{
    // Returns the first match in topLevelWidgets order; hidden windows of the same name are
    // skipped.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible())
            return w;
    return nullptr;
}

QWidget* JanelaAtiva(const QString& nome)
{
    QWidget* ativa = QApplication::activeWindow();
    return ativa && ativa->objectName() == nome ? ativa : nullptr;
}

void Tecla(QWidget* janela, int tecla, Qt::KeyboardModifiers modificadores)
{
    QWidget* foco = janela->focusWidget();
    // Falls back to the window itself when nothing has focus or the focused control is hidden.
    enviaTecla(foco && foco->isVisible() ? foco : janela, tecla, modificadores);
}

void Digita(QWidget* janela, const QString& edit, const QString& texto)
{
    auto* e = Controle<QLineEdit>(janela, edit);
    e->setFocus();
    // setText replaces the contents in one go; only the Return is sent as a key event.
    e->setText(texto);
    enviaTecla(e, Qt::Key_Return, Qt::NoModifier);
}

void EscolheLinha(QWidget* entradaProducao, qint64 idLinha)
{
    auto* linhas = Controle<QComboBox>(entradaProducao, QStringLiteral("DBLookupComboBox2"));
    const int i = linhas->findData(idLinha);
    if (i < 0)
        throw std::runtime_error(QStringLiteral("a linha %1 não é oferecida").arg(idLinha).toStdString());
    linhas->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, the signal for a user's choice. It is invoked by
    // name so that whatever the screen connected to it runs as if the operator had picked the
    // line.
    QMetaObject::invokeMethod(linhas, "activated", Q_ARG(int, i));
}

void EscolheData(QWidget* entradaProducao, const QDate& data)
{
    Controle<QDateEdit>(entradaProducao, QStringLiteral("AdrockDateTimeEdit1"))->setDate(data);
}

bool EscolheOrdem(QWidget* entradaProducao, qint64 idTabelaPcp, const QString& codigoProduto)
{
    auto* grade = Controle<QWidget>(entradaProducao, QStringLiteral("cxGrid1"));
    auto* tabela = grade->findChild<QTableView*>();
    QAbstractItemModel* modelo = tabela ? tabela->model() : nullptr;
    if (!modelo)
        return false;
    // The columns by their titles ("O. P." may be hidden, it is still in the grid).
    const auto coluna = [modelo](const QString& titulo) {
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->headerData(c, Qt::Horizontal).toString() == titulo)
                return c;
        return -1;
    };
    const int op = coluna(QStringLiteral("O. P.")), produto = coluna(QStringLiteral("Produto"));
    if (op < 0 || produto < 0)
        return false;
    // Cells are compared as text: the O. P. cell against the decimal id, the product cell exactly
    // against the code.
    for (int r = 0; r < modelo->rowCount(); ++r)
        if (modelo->index(r, op).data().toString() == QString::number(idTabelaPcp) &&
            modelo->index(r, produto).data().toString() == codigoProduto) {
            // The product cell is made current because the O. P. column may be hidden.
            tabela->setCurrentIndex(modelo->index(r, produto));
            return true;
        }
    return false;
}

Roteiro::Roteiro(int prazoPassoMs) : prazoPassoMs_(prazoPassoMs)
{
    relogio_.setInterval(20);
    connect(&relogio_, &QTimer::timeout, this, [this] { tique(); });
}

void Roteiro::passo(const QString& descricao, Passo passo)
{
    // Steps are only appended, and executa plays them from the first each time.
    etapas_.push_back({descricao, std::move(passo)});
}

void Roteiro::acao(const QString& descricao, std::function<void()> acao)
{
    passo(descricao, [this, descricao, acao = std::move(acao)] {
        // The step passes at once and the action runs later from the event loop. If the action
        // opens a modal dialog, the timer keeps ticking inside that dialog's loop and can answer
        // it.
        QTimer::singleShot(0, this, [this, descricao, acao] {
            try {
                acao();
            } catch (const std::exception& e) {
                // Only the first failure is kept; tique sees it on its next tick and ends the run.
                if (falha_.isEmpty())
                    falha_ = descricao + QStringLiteral(": ") + QString::fromUtf8(e.what());
            }
        });
        return true;
    });
}

bool Roteiro::executa(const std::function<void()>& chamada)
{
    // Position, end flag and failure are reset, so a roteiro can run again; mensagens_ is not
    // cleared and keeps growing.
    atual_ = 0;
    terminou_ = false;
    falha_.clear();
    inicioPasso_ = QDateTime::currentMSecsSinceEpoch();
    relogio_.start();
    chamada();
    // Steps left after the call returned: play them in an event loop of our own.
    while (!terminou_) {
        // Handles events for up to 20 ms each round, then polls as the timer would.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        tique();
    }
    relogio_.stop();
    return falha_.isEmpty();
}

void Roteiro::tique()
{
    // Messages are answered even after the steps ended: closing may still ask.
    if (respondeMensagem() || terminou_)
        return;
    // A step stays current until it returns true, and each advance restarts the deadline clock.
    if (falha_.isEmpty() && atual_ < etapas_.size()) {
        const Etapa& etapa = etapas_[atual_];
        try {
            if (etapa.passo()) {
                ++atual_;
                inicioPasso_ = QDateTime::currentMSecsSinceEpoch();
                return;
            }
        } catch (const std::exception& e) {
            // A throwing step fails at once, without waiting for the deadline.
            falha_ = etapa.descricao + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
        // Example: with prazoPassoMs 60000, a step that is still false 60000 ms after it became
        // current fails.
        if (falha_.isEmpty() && QDateTime::currentMSecsSinceEpoch() - inicioPasso_ > prazoPassoMs_)
            falha_ = etapa.descricao + QStringLiteral(": não aconteceu a tempo");
        // Not done, no failure and still in time: the step is polled again on the next tick.
        if (falha_.isEmpty())
            return;
    }
    // Reached when every step has passed or a failure has been recorded.
    terminou_ = true;
    if (!falha_.isEmpty())
        // Nothing more to play: every window of the library goes, so the call returns.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
}

bool Roteiro::respondeMensagem()
{
    // Only a modal QDialog whose name is not one of the driven screens counts as a message.
    auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialogo || Telas.contains(dialogo->objectName()))
        return false;
    QStringList textos;
    if (auto* caixa = qobject_cast<QMessageBox*>(dialogo)) {
        textos << caixa->text();
    } else {
        // For other dialogs the text is their visible, non-empty labels, in findChildren order.
        for (QLabel* l : dialogo->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().trimmed().isEmpty())
                textos << l->text().trimmed();
    }
    mensagens_ << textos.join(QLatin1Char(' '));
    // The answer that leaves things as they are: cancel, else OK.
    for (const char* nome : {"B_Cancelar", "btnOk"})
        if (auto* b = dialogo->findChild<QAbstractButton*>(QLatin1String(nome)); b && b->isVisible()) {
            b->click();
            return true;
        }
    // A message box without those named buttons is answered with its default button, if it has
    // one.
    if (auto* caixa = qobject_cast<QMessageBox*>(dialogo); caixa && caixa->defaultButton()) {
        caixa->defaultButton()->click();
        return true;
    }
    // Any other dialog is simply accepted.
    dialogo->accept();
    return true;
}

void AbreTelaPesagem(Roteiro& r, const OrdemRoteiro& ordem, QWidget*& tela)
{
    const QString lista = QStringLiteral("F_PesagemDesossa");
    r.passo(QStringLiteral("tela Entrada Produção"), [lista] { return JanelaAtiva(lista) != nullptr; });
    r.acao(QStringLiteral("linha e data"), [lista, ordem] {
        // An invalid date keeps the date the list already shows.
        EscolheLinha(Janela(lista), ordem.linha);
        if (ordem.data.isValid())
            EscolheData(Janela(lista), ordem.data);
    });
    // Polled: false until the grid lists the order.
    r.passo(QStringLiteral("O.P. na lista"), [lista, ordem] { return EscolheOrdem(Janela(lista), ordem.op, ordem.produto); });
    r.acao(QStringLiteral("I&niciar"), [lista] { Controle<QToolButton>(Janela(lista), QStringLiteral("btnIniciar"))->click(); });
    // Writes the active detail window into the caller's tela, so tela must outlive executa.
    r.passo(QStringLiteral("tela de pesagem"),
            [&tela] { return (tela = JanelaAtiva(QStringLiteral("F_PesagemDesossaDetalhe"))) != nullptr; });
}

void AbrePesagem(Roteiro& r, const OrdemRoteiro& ordem, QWidget*& tela)
{
    AbreTelaPesagem(r, ordem, tela);
    // tela is captured by reference because it is still null now and is set by the earlier step
    // before this runs.
    r.acao(QStringLiteral("produto"), [&tela, ordem] { Digita(tela, QStringLiteral("Edit3"), ordem.produto); });
    // A valid product opens the weighing by itself in the scale forms; F1 when it did not.
    const auto f1 = [&tela] { return Controle<QToolButton>(tela, QStringLiteral("SpeedButton10")); };
    r.acao(QStringLiteral("F1"), [&tela, f1] {
        // The button's text shows the state: F1-&Abrir while the weighing is closed, F1-E&ncerrar
        // once it is open.
        if (f1()->text() == QLatin1String("F1-&Abrir"))
            Tecla(tela, Qt::Key_F1);
    });
    r.passo(QStringLiteral("pesagem aberta"), [f1] { return f1()->text() == QLatin1String("F1-E&ncerrar"); });
}

void FechaTelas(Roteiro& r, QWidget*& tela)
{
    r.acao(QStringLiteral("sair da pesagem"),
           [&tela] { Controle<QToolButton>(tela, QStringLiteral("B_Sair"))->click(); });
    // Waits until the detail window is gone before leaving the list.
    r.passo(QStringLiteral("pesagem fechada"), [] { return Janela(QStringLiteral("F_PesagemDesossaDetalhe")) == nullptr; });
    r.acao(QStringLiteral("sair"), [] {
        Controle<QToolButton>(Janela(QStringLiteral("F_PesagemDesossa")), QStringLiteral("B_Sair"))->click();
    });
}

} // namespace talvo::roteiro
