/*
 * Builds the reversal dialog and runs it from a TEstadoEstornoRetorno: each handler changes the
 * state, then mostra() writes it and the row Q_DadosEtiqueta stands on to the controls. A box
 * number is completed once by the return screen's CompletaCodigo, then LocalizaRetorno reopens the
 * order's returns and positions on it. OK brackets TGravacaoRetorno::Estorna between the return
 * screen's IniciaEstorno and TerminaEstorno, and refreshes that screen's grids only after a
 * successful reversal. The dialog's serial reader opens on first show and closes in done().
 */
#include "U_PesagemDesossaRetornoEstorno.h"

#include "Apresentador.h"
#include "GradeDados.h"
#include "GravacaoRetorno.h"
#include "MostraControles.h"
#include "Portas.h"
#include "SqlRetorno.h"
#include "U_ImpressaoEtiquetasMensagem.h"
#include "U_Mensagem.h"
#include "U_PesagemDesossaRetorno.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvo {

// Lays out the controls and connects the handlers; the closing mostra() puts the initial state on
// the controls before the first show.
TF_PesagemDesossaRetornoEstorno::TF_PesagemDesossaRetornoEstorno(TF_PesagemDesossaRetorno& retorno, QWidget* parent)
    : TFilter5(parent), retorno_(retorno)
{
    setObjectName(QStringLiteral("F_PesagemDesossaRetornoEstorno"));
    setWindowTitle(tr("Estorno Pesagem"));
    ComPortLeitor.setObjectName(QStringLiteral("ComPortLeitor"));
    SpeedButton2->setText(tr("<F5> &OK"));
    SpeedButton1->setText(tr("<F4> &Cancel"));
    SpeedButton3 = new QToolButton(ToolBar1);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(tr("<F8> Con&figurar"));
    ToolBar1->addWidget(SpeedButton3);

    auto* layout = new QVBoxLayout(Conteudo);
    auto* forma = new QGroupBox(tr("Forma de Entrada"), Conteudo);
    auto* hForma = new QHBoxLayout(forma);
    rdbEntradaLeitor = new QRadioButton(tr("Leitor"), forma);
    rdbEntradaLeitor->setObjectName(QStringLiteral("rdbEntradaLeitor"));
    rdbEntradaManual = new QRadioButton(tr("Manual"), forma);
    rdbEntradaManual->setObjectName(QStringLiteral("rdbEntradaManual"));
    hForma->addWidget(rdbEntradaLeitor);
    hForma->addWidget(rdbEntradaManual);
    layout->addWidget(forma);
    rdbEntradaLeitor->installEventFilter(this);
    rdbEntradaManual->installEventFilter(this);

    auto* escolha = new QWidget(Conteudo);
    auto* hEscolha = new QHBoxLayout(escolha);
    rdbUltimaPesagem = new QRadioButton(tr("<F2> Última Pesagem"), escolha);
    rdbUltimaPesagem->setObjectName(QStringLiteral("rdbUltimaPesagem"));
    rdbEtiqueta = new QRadioButton(tr("<F3> Etiqueta"), escolha);
    rdbEtiqueta->setObjectName(QStringLiteral("rdbEtiqueta"));
    hEscolha->addWidget(rdbUltimaPesagem);
    hEscolha->addWidget(rdbEtiqueta);
    edtEtiqueta = new QLineEdit(escolha);
    edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
    hEscolha->addWidget(edtEtiqueta, 1);
    btnPesquisar = new QToolButton(escolha);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setText(QStringLiteral("..."));
    btnPesquisar->setFocusPolicy(Qt::NoFocus);
    hEscolha->addWidget(btnPesquisar);
    layout->addWidget(escolha);

    auto* detalhes = new QGroupBox(tr("Detalhes da Etiqueta"), Conteudo);
    auto* grade = new QFormLayout(detalhes);
    const auto valor = [&](const char* nome, const QString& rotulo) {
        auto* l = new QLabel(detalhes);
        l->setObjectName(QLatin1String(nome));
        grade->addRow(rotulo, l);
        return l;
    };
    lblProduto = valor("lblProduto", tr("Produto:"));
    lblDataProducao = valor("lblDataProducao", tr("Data Produção:"));
    lblDataValidade = valor("lblDataValidade", tr("Data Validade:"));
    lblPecas = valor("lblPecas", tr("Peças Etiqueta:"));
    lblPeso = valor("lblPeso", tr("Peso Etiqueta:"));
    layout->addWidget(detalhes);

    F_Mensagem = new TF_ImpressaoEtiquetasMensagem(this);
    // The query lists the order's returns; LocalizaRetorno sets its ID_ORDEM_PRODUCAO parameter
    // before every open.
    Q_DadosEtiqueta.sql() = sqlretorno::RetornosOrdem;
    ConectaProtegido(rdbEntradaLeitor, &QRadioButton::clicked, this,
                     [this] { escolheEntrada(TEntradaEstorno::Leitor); });
    ConectaProtegido(rdbEntradaManual, &QRadioButton::clicked, this,
                     [this] { escolheEntrada(TEntradaEstorno::Manual); });
    ConectaProtegido(rdbUltimaPesagem, &QRadioButton::clicked, this, [this] { rdbUltimaPesagemClick(); });
    ConectaProtegido(rdbEtiqueta, &QRadioButton::clicked, this, [this] { rdbEtiquetaClick(); });
    ConectaProtegido(btnPesquisar, &QToolButton::clicked, this, [this] {
        // The earlier lookup is dropped so that edtEtiquetaExit's pendente() check lets the same
        // box number be looked up again.
        estado_.etiqueta().esqueceConsulta();
        edtEtiquetaExit();
    });
    // The box number as the operator changes it (the dialog writes it with its signals blocked).
    connect(edtEtiqueta, &QLineEdit::textChanged, this,
            [this](const QString& texto) { estado_.etiqueta().digita(texto); });
    ConectaSaida(edtEtiqueta, this, [this] { edtEtiquetaExit(); });
    ConectaProtegido(&DataPacketLeitor, &TComDataPacket::packet, this,
                     [this](const QString& texto) { DataPacketLeitorPacket(texto); });
    mostra();
}

// The packet splitter is unhooked from the reader port before the members are destroyed.
TF_PesagemDesossaRetornoEstorno::~TF_PesagemDesossaRetornoEstorno()
{
    DataPacketLeitor.setComPort(nullptr);
}

// Only reader type "S" counts as serial; any other type leaves the dialog's port closed.
bool TF_PesagemDesossaRetornoEstorno::serial() const
{
    return retorno_.parametroPeriferico().TipoLeitor == QLatin1String("S");
}

void TF_PesagemDesossaRetornoEstorno::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    // Runs once: later show events neither reset the state nor reopen the reader.
    if (mostrado_)
        return;
    mostrado_ = true;
    ExecutaProtegido([this] {
        // The state starts from whether the terminal's reader type is "L"; the focus then goes to
        // the reader choice when the state enables it, otherwise to manual entry.
        estado_.inicia(retorno_.parametroPeriferico().TipoLeitor == QLatin1String("L"));
        mostra();
        (estado_.leitorHabilitado() ? rdbEntradaLeitor : rdbEntradaManual)->setFocus();
        // Every opening starts on the newest return, looked up and shown before the reader can
        // deliver a code.
        rdbUltimaPesagemClick();
        ConectaLeitor();
    });
}

void TF_PesagemDesossaRetornoEstorno::ConectaLeitor()
{
    // A missing configured port is skipped silently, so no codes reach DataPacketLeitorPacket.
    if (serial() && PortaSerialExiste(retorno_.parametroPeriferico().PortaComunicacaoLeitor))
        AbrePortaLeitor(ComPortLeitor, DataPacketLeitor, retorno_.parametroPeriferico());
}

void TF_PesagemDesossaRetornoEstorno::done(int resultado)
{
    // However it closes, the dialog's reader lets the device go.
    if (serial())
        FechaPorta(&ComPortLeitor);
    TFilter5::done(resultado);
}

// Changing the entry form always falls back to the newest return.
void TF_PesagemDesossaRetornoEstorno::escolheEntrada(TEntradaEstorno entrada)
{
    estado_.escolheEntrada(entrada);
    rdbUltimaPesagemClick();
}

void TF_PesagemDesossaRetornoEstorno::rdbUltimaPesagemClick()
{
    estado_.escolheUltimaPesagem();
    // With no box number, LocalizaRetorno takes the row the query opens on; its box number, or
    // empty when the order has none, becomes the field's text.
    estado_.etiqueta().escreve(LocalizaRetorno());
    mostra();
}

void TF_PesagemDesossaRetornoEstorno::rdbEtiquetaClick()
{
    estado_.escolheEtiqueta();
    // A closed query makes mostra() blank the details until a box number is looked up.
    Q_DadosEtiqueta.close();
    mostra();
    edtEtiqueta->setFocus();
}

void TF_PesagemDesossaRetornoEstorno::DataPacketLeitorPacket(const QString& texto)
{
    // Blank or whitespace-only packets are ignored; the rest are trimmed first.
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return;
    const TRepousoLeitor repouso(ComPortLeitor, DataPacketLeitor);
    // A read code takes the typing path: it becomes the field's text, is looked up as on leaving
    // the field, and the focus moves on.
    estado_.etiqueta().digita(codigo);
    mostra();
    edtEtiquetaExit();
    focusNextChild();
}

void TF_PesagemDesossaRetornoEstorno::edtEtiquetaExit()
{
    // A box number is looked up once: leaving the field again after its message looks up nothing.
    TCodigoConsultado& etiqueta = estado_.etiqueta();
    if (!etiqueta.pendente())
        return;
    // Whether the code was typed or read decides how CompletaCodigo completes it.
    const bool digitada = estado_.entrada() == TEntradaEstorno::Manual;
    etiqueta.consultado(retorno_.CompletaCodigo(etiqueta.texto().trimmed(), digitada));
    mostra();
    // The box number found is not used here; the call only positions the query for mostra() and
    // OK, and tells the operator when nothing matches.
    LocalizaRetorno(etiqueta.texto());
}

// The query is reopened on every call, so the lookup sees returns recorded since the last one.
QString TF_PesagemDesossaRetornoEstorno::LocalizaRetorno(const QString& numeroCaixa)
{
    Q_DadosEtiqueta.close();
    Q_DadosEtiqueta.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(retorno_.idOrdemProducao());
    Q_DadosEtiqueta.open();
    // Not found when the order has no returns, or when a box number is given and no row carries
    // it; an empty number matches any non-empty result.
    const bool achou = !Q_DadosEtiqueta.isEmpty() &&
                       (numeroCaixa.isEmpty() || Q_DadosEtiqueta.locate(QStringLiteral("NUMERO_CAIXA"), numeroCaixa));
    estado_.encontrado(achou);
    // On failure the query is closed so the details go blank, the message is shown and the caller
    // gets an empty string.
    if (!achou) {
        Q_DadosEtiqueta.close();
        mostra();
        F_Mensagem->Informa(tr("Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !"));
        return {};
    }
    mostra();
    return Q_DadosEtiqueta.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString();
}

void TF_PesagemDesossaRetornoEstorno::mostra()
{
    rdbEntradaLeitor->setEnabled(estado_.leitorHabilitado());
    MostraMarca(estado_.entrada() == TEntradaEstorno::Leitor ? rdbEntradaLeitor : rdbEntradaManual, true);
    for (QRadioButton* r : {rdbUltimaPesagem, rdbEtiqueta})
        r->setEnabled(estado_.escolhasHabilitadas());
    MostraMarca(estado_.escolha() == TEscolhaEstorno::UltimaPesagem ? rdbUltimaPesagem : rdbEtiqueta, true);
    MostraTexto(edtEtiqueta, estado_.etiqueta().texto());
    const bool editavel = estado_.etiquetaEditavel();
    edtEtiqueta->setReadOnly(!editavel);
    MostraEstilo(edtEtiqueta,
                 editavel ? QStringLiteral("background: white;") : QStringLiteral("background: palette(button);"));
    btnPesquisar->setEnabled(editavel);
    SpeedButton2->setEnabled(estado_.okHabilitado());

    // The return found.
    const auto campo = [this](const char* nome) {
        // While the query is closed every field reads as a null QVariant.
        return Q_DadosEtiqueta.active() ? Q_DadosEtiqueta.valorAtual(QLatin1String(nome)) : QVariant();
    };
    MostraTexto(lblProduto, campo("DESCRICAO_PRODUTO").toString());
    MostraTexto(lblDataProducao, FormataMascara(campo("DATA_PRODUCAO"), QStringLiteral("dd/mm/yyyy")));
    MostraTexto(lblDataValidade, FormataMascara(campo("DATA_VALIDADE"), QStringLiteral("dd/mm/yyyy")));
    MostraTexto(lblPecas, FormataMascara(campo("QTDE_PECAS_RETORNO"), QStringLiteral("##,###,##0")));
    MostraTexto(lblPeso, FormataMascara(campo("PESO_RETORNO"), QStringLiteral("##,###,##0.000")));
}

void TF_PesagemDesossaRetornoEstorno::SpeedButton2Click()
{
    // Returns at once when the state does not allow OK, even if the method is reached without the
    // button.
    if (!estado_.okHabilitado())
        return;
    // No confirmation on the return screen while a reversal runs, and readings go on however it ends.
    retorno_.IniciaEstorno();
    // The guard runs TerminaEstorno on every way out of this method, exceptions included.
    const auto termina = qScopeGuard([this] { retorno_.TerminaEstorno(); });
    const QString numero = estado_.etiqueta().texto().trimmed();
    if (numero.isEmpty()) {
        MostraMensagem(tr("Operação não permitida! Etiqueta não informada!"), 20);
    } else if (!LocalizaRetorno(numero).isEmpty()) {
        // Each outcome of Estorna gets its own message; only Estornado refreshes the return
        // screen's grids.
        switch (TGravacaoRetorno::Estorna(Q_DadosEtiqueta.fieldByName(QStringLiteral("ID_ENTRADA_DESOSSA_RETORNO")).value(),
                                          retorno_.codigoEmpresa())) {
        case TResultadoEstorno::Expedido:
            MostraMensagem(tr("Operação não permitida! Esta Etiqueta já foi baixada no estoque!"), 20);
            break;
        case TResultadoEstorno::Cancelado:
            MostraMensagem(tr("Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada Desossa!"), 20);
            break;
        case TResultadoEstorno::NaoEncontrado:
            F_Mensagem->Informa(tr("Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !"));
            break;
        case TResultadoEstorno::Estornado:
            MostraMensagem(tr("Estorno realizado com sucesso!"), 20);
            retorno_.Atualiza_Grids();
            break;
        }
    }
    // The base class's OK handling follows whatever happened above, refusals and empty numbers
    // included.
    TFilter5::SpeedButton2Click();
}

bool TF_PesagemDesossaRetornoEstorno::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two entry choices react: focus in sets a red caption, focus out sets it back to
    // black, and the event still goes on to the base class.
    if ((watched == rdbEntradaLeitor || watched == rdbEntradaManual) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        static_cast<QWidget*>(watched)->setStyleSheet(event->type() == QEvent::FocusIn ? QStringLiteral("color: red;")
                                                                                        : QStringLiteral("color: black;"));
    return TFilter5::eventFilter(watched, event);
}

void TF_PesagemDesossaRetornoEstorno::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        // F2 and F3 are consumed even when the choices are disabled, so they never reach the base
        // class.
        if (estado_.escolhasHabilitadas())
            ExecutaProtegido([this] { rdbUltimaPesagemClick(); });
        return;
    case Qt::Key_F3:
        if (estado_.escolhasHabilitadas())
            ExecutaProtegido([this] { rdbEtiquetaClick(); });
        return;
    // F4, F5 and F8 press the buttons, so each button's enabled state still decides whether
    // anything happens.
    case Qt::Key_F4: SpeedButton1->click(); return;
    case Qt::Key_F5: SpeedButton2->click(); return;
    case Qt::Key_F8: SpeedButton3->click(); return;
    default: TFilter5::keyPressEvent(event);
    }
}

} // namespace talvo
