/*
 * Runs the raw-material return weighing screen. The operator opens the weighing, then reads or
 * types a box code; LocalizaEtiqueta loads the box into Q_DadosEtiqueta and opens the acquisition
 * session. Scale frames go through aquisicao_ and estado_ until a confirmation. The confirmation
 * checks the box (verifica), records it through TGravacaoRetorno and queues the new label. estado_
 * decides what is shown and offered, and mostra() redraws the whole screen from it after every
 * change. A second copy and a reversal run through semLeitor, which closes the reader and the
 * weighing and then puts both back.
 */
#include "U_PesagemDesossaRetorno.h"

#include "Apresentador.h"
#include "C_PesquisaGlobal5.h"
#include "ContextoEntradaProducao.h"
#include "GradeDados.h"
#include "GravacaoRetorno.h"
#include "Interacao.h"
#include "MostraControles.h"
#include "NumEdit.h"
#include "Portas.h"
#include "RegrasRetorno.h"
#include "RotinasBanco.h"
#include "Sons.h"
#include "SqlPesagem.h"
#include "SqlRetorno.h"
#include "U_GeraEtiquetaProducao.h"
#include "U_Impressao2Via.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"
#include "U_PesagemDesossaRetornoEstorno.h"
#include "U_VerificaSenha.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvo {

namespace {

// A scale display owned by dono: a right-aligned label in large lime-on-black monospace that
// starts at "0.000".
QLabel* visor(QWidget* dono, const char* nome)
{
    auto* l = new QLabel(QStringLiteral("0.000"), dono);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("background: black; color: lime; font: bold 28pt monospace; padding: 4px;"));
    return l;
}

// Used for the gross and net displays; the tare display uses "0.000" with a leading minus.
const char* const MascaraPeso = "###0.000";

} // namespace

// Each query gets its SQL here, before anything can open it. The single-shot three-second timer is
// only started in ReiniciaLeitura under prix(); when it fires, the "Aguardando Pesagem..." state
// is shown. contexto_ and balanca_ are held as given and used for the screen's whole life.
TF_PesagemDesossaRetorno::TF_PesagemDesossaRetorno(ContextoEntradaProducao& contexto, const TBalancaRetorno& balanca,
                                                   QWidget* parent)
    : TF_Single_Form5(parent), contexto_(contexto), balanca_(balanca)
{
    setObjectName(QStringLiteral("F_PesagemDesossaRetorno"));
    setWindowTitle(tr("Pesagem Retorno de Matéria-Prima"));
    resize(1024, 720);
    ComPortBalanca.setObjectName(QStringLiteral("ComPortBalanca"));
    ComPortLeitor.setObjectName(QStringLiteral("ComPortLeitor"));
    ComDataPacketBalanca.IncludeStrings = true;
    montaTela();
    timerAguardando_ = new QTimer(this);
    timerAguardando_->setSingleShot(true);
    timerAguardando_->setInterval(3000);
    Q_PesagemRetorno.sql() = sqlretorno::PesagemRetorno;
    Q_DadosEtiqueta.sql() = sqlretorno::DadosEtiqueta;
    Q_ParametoCodigoBarras.sql() = sqlpesagem::ParametrosCodigoBarras;
    // The weighing screens show weights as the scales write them.
    AjustaSeparadores();
    conecta();
    mostra();
}

// Cuts every child's connections to this form, so no slot runs while it is being torn down, and
// detaches both packet readers from their ports.
TF_PesagemDesossaRetorno::~TF_PesagemDesossaRetorno()
{
    for (QObject* controle : findChildren<QObject*>())
        QObject::disconnect(controle, nullptr, this, nullptr);
    ComDataPacketBalanca.setComPort(nullptr);
    DataPacketLeitor.setComPort(nullptr);
}

// The three toolbar buttons go before acaoSair_, so the exit action stays last.
// lblPesagemDesativada spans the same grid row as the three displays, and mostra shows either it
// or them.
void TF_PesagemDesossaRetorno::montaTela()
{
    btnAbrirPesagem = BotaoTela(this, "btnAbrirPesagem", tr("F1-&Abrir Pesagem"));
    btnEstorno = BotaoTela(this, "btnEstorno", tr("Ctrl+F2-&E&storno"));
    btnSegundaViaGarrao = BotaoTela(this, "btnSegundaViaGarrao", tr("F10-2ª Via"));
    for (QToolButton* b : {btnAbrirPesagem, btnEstorno, btnSegundaViaGarrao})
        ToolBar1->insertWidget(acaoSair_, b);

    auto* layout = new QVBoxLayout(Conteudo);
    auto* dados = new QGridLayout;
    chkManual = new QCheckBox(tr("<F6>Etiqueta:"), Conteudo);
    chkManual->setObjectName(QStringLiteral("chkManual"));
    edtManualID = new QLineEdit(Conteudo);
    edtManualID->setObjectName(QStringLiteral("edtManualID"));
    btnCaixa = BotaoTela(Conteudo, "btnCaixa", QStringLiteral("..."));
    dados->addWidget(chkManual, 0, 0);
    dados->addWidget(edtManualID, 0, 1);
    dados->addWidget(btnCaixa, 0, 2);
    dados->addWidget(new QLabel(tr("Produto:"), Conteudo), 1, 0);
    edtProduto = new QLineEdit(Conteudo);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    btnProduto = BotaoTela(Conteudo, "btnProduto", QStringLiteral("..."));
    lblDescricaoProduto = new QLabel(Conteudo);
    lblDescricaoProduto->setObjectName(QStringLiteral("lblDescricaoProduto"));
    dados->addWidget(edtProduto, 1, 1);
    dados->addWidget(btnProduto, 1, 2);
    dados->addWidget(lblDescricaoProduto, 1, 3);
    dados->addWidget(new QLabel(tr("Tara:"), Conteudo), 2, 0);
    edtTara = new TNumEdit(Conteudo);
    edtTara->setObjectName(QStringLiteral("edtTara"));
    edtTara->setDecimals(3);
    dados->addWidget(edtTara, 2, 1);
    lblPecas = new QLabel(tr("Peças:"), Conteudo);
    lblPecas->setObjectName(QStringLiteral("lblPecas"));
    edtPecas = new TNumEdit(Conteudo);
    edtPecas->setObjectName(QStringLiteral("edtPecas"));
    edtPecas->setDecimals(0);
    edtPecas->setValue(1);
    dados->addWidget(lblPecas, 3, 0);
    dados->addWidget(edtPecas, 3, 1);
    dados->setColumnStretch(3, 1);
    layout->addLayout(dados);

    auto* peso = new QGridLayout;
    lblPesoBruto = visor(Conteudo, "lblPesoBruto");
    lblTara = visor(Conteudo, "lblTara");
    lblPesoLiquido = visor(Conteudo, "lblPesoLiquido");
    peso->addWidget(new QLabel(tr("Peso Bruto"), Conteudo), 0, 0);
    peso->addWidget(new QLabel(tr("Tara"), Conteudo), 0, 1);
    peso->addWidget(new QLabel(tr("Peso Líquido"), Conteudo), 0, 2);
    peso->addWidget(lblPesoBruto, 1, 0);
    peso->addWidget(lblTara, 1, 1);
    peso->addWidget(lblPesoLiquido, 1, 2);
    lblPesagemDesativada = new QLabel(tr("Pesagem Desativada"), Conteudo);
    lblPesagemDesativada->setObjectName(QStringLiteral("lblPesagemDesativada"));
    lblPesagemDesativada->setAlignment(Qt::AlignCenter);
    lblPesagemDesativada->setStyleSheet(QStringLiteral("color: red; font: bold 28pt;"));
    peso->addWidget(lblPesagemDesativada, 1, 0, 1, 3);
    layout->addLayout(peso);

    auto* confirma = new QHBoxLayout;
    chkPesagemAuto = new QCheckBox(tr("Pesagem Automática"), Conteudo);
    chkPesagemAuto->setObjectName(QStringLiteral("chkPesagemAuto"));
    btnConfirma = BotaoTela(Conteudo, "btnConfirma", tr("<F5> - &Confirma"));
    LedConfirma = new QLabel(Conteudo);
    LedConfirma->setObjectName(QStringLiteral("LedConfirma"));
    LedConfirma->setFixedSize(16, 16);
    lblAguardando = new QLabel(tr("Aguardando Pesagem..."), Conteudo);
    lblAguardando->setObjectName(QStringLiteral("lblAguardando"));
    confirma->addWidget(chkPesagemAuto);
    confirma->addStretch();
    confirma->addWidget(lblAguardando);
    confirma->addWidget(LedConfirma);
    confirma->addWidget(btnConfirma);
    layout->addLayout(confirma);

    lblMensagem = new QLabel(Conteudo);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    layout->addWidget(lblMensagem);

    cxGrid1 = new TGradeDados(Conteudo);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->adicionaColuna(QStringLiteral("colNumeroCaixa"), QStringLiteral("NUMERO_CAIXA"), tr("Número Caixa"));
    cxGrid1->adicionaColuna(QStringLiteral("colProduto"), QStringLiteral("DESCRICAO"), tr("Produto"));
    cxGrid1->adicionaColuna(QStringLiteral("colProducao"), QStringLiteral("DATA_PRODUCAO"), tr("Produção"))
        ->setFormato(QStringLiteral("dd/mm/yyyy"));
    cxGrid1->adicionaColuna(QStringLiteral("colValidade"), QStringLiteral("DATA_VALIDADE"), tr("Validade"))
        ->setFormato(QStringLiteral("dd/mm/yyyy"));
    cxGrid1->adicionaColuna(QStringLiteral("colPesoRetorno"), QStringLiteral("PESO_RETORNO"), tr("Peso Retornado"))
        ->setFormato(QStringLiteral("##,###,##0.000"));
    cxGrid1->adicionaColuna(QStringLiteral("colPecas"), QStringLiteral("QTDE_PECAS_RETORNO"), tr("Peças"))
        ->setFormato(QStringLiteral("##,###,##0"));
    cxGrid1->setColunasAjustadas(true);
    layout->addWidget(cxGrid1, 1);
}

// The check-box handler updates estado_ before calling chkManualClick, because chkManualClick
// reads estado_.manual() to choose whether to open or close the reader. The automatic check-box
// and the text fields use plain connect rather than ConectaProtegido.
void TF_PesagemDesossaRetorno::conecta()
{
    ConectaProtegido(btnAbrirPesagem, &QToolButton::clicked, this, [this] { btnAbrirPesagemClick(); });
    ConectaProtegido(btnConfirma, &QToolButton::clicked, this, [this] { btnConfirmaClick(false); });
    ConectaProtegido(btnEstorno, &QToolButton::clicked, this, [this] { btnEstornoClick(); });
    ConectaProtegido(btnSegundaViaGarrao, &QToolButton::clicked, this, [this] { btnSegundaViaGarraoClick(); });
    ConectaProtegido(btnProduto, &QToolButton::clicked, this, [this] { btnProdutoClick(); });
    ConectaProtegido(btnCaixa, &QToolButton::clicked, this, [this] { btnCaixaClick(); });
    ConectaProtegido(chkManual, &QCheckBox::toggled, this, [this](bool marcado) {
        estado_.marcaManual(marcado);
        chkManualClick();
    });
    connect(chkPesagemAuto, &QCheckBox::toggled, this, [this](bool marcada) { estado_.marcaAutomatica(marcada); });
    // The fields' texts as the operator changes them (the screen writes them with their signals blocked).
    connect(edtManualID, &QLineEdit::textChanged, this,
            [this](const QString& texto) { estado_.codigo().digita(texto); });
    ConectaSaida(edtManualID, this, [this] { edtManualIDExit(); });
    connect(edtProduto, &QLineEdit::textChanged, this, [this](const QString& texto) { estado_.mudaProduto(texto); });
    ConectaSaida(edtProduto, this, [this] { edtProdutoExit(); });
    ConectaProtegido(timerAguardando_, &QTimer::timeout, this, [this] {
        estado_.mostraAguardando();
        mostra();
    });
    ConectaProtegido(&ComDataPacketBalanca, &TComDataPacket::packet, this, [this](const QString& frame) {
        // A terminal without a serial port reads no serial frames.
        if (parametroPeriferico_.TerminalSemPortaSerial == 0)
            recebeQuadro(frame, true);
    });
    // Socket frames pass porPacote false, so under prix() leQuadro never treats them as the
    // scale's answer; only serial packets can confirm that way.
    ConectaProtegido(&ssClientBalanca_, &TClientSocket::lido, this,
                     [this](const QString& frame) { recebeQuadro(frame, false); });
    ConectaProtegido(&DataPacketLeitor, &TComDataPacket::packet, this,
                     [this](const QString& codigo) { DataPacketLeitorPacket(codigo); });
}

// Read from the context on every call, so it follows the order that contexto_.localizaOrdem last
// selected (see edtProdutoExit).
QVariant TF_PesagemDesossaRetorno::idOrdemProducao() const
{
    return contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO"));
}

QVariant TF_PesagemDesossaRetorno::codigoEmpresa() const
{
    return contexto_.linha(QStringLiteral("CODIGO_EMPRESA"));
}

// ------------------------------------------------------------------ showing and closing

void TF_PesagemDesossaRetorno::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    // FormShow runs on the first show only; showing the screen again does not reconfigure or
    // reopen the devices.
    if (mostrada_)
        return;
    mostrada_ = true;
    ExecutaProtegido([this] { FormShow(); });
}

// parametroPeriferico_ must be copied before ConfiguraBalanca and estado_.inicia, which read it.
// The screen is put in its closed state before the scale and reader ports open, so early frames
// find the weighing closed.
void TF_PesagemDesossaRetorno::FormShow()
{
    edtTara->setValue(balanca_.tara);
    Atualiza_Grids();
    parametroPeriferico_ = balanca_.parametroPeriferico;
    ConfiguraBalanca();
    estado_.inicia(parametroPeriferico_.TipoLeitor == QLatin1String("L"), prix());
    mostraFechada();
    if (parametroPeriferico_.TerminalSemPortaSerial == 0)
        ConectaBalanca();
    chkManualClick();
    ConectaLeitor();
    nomeTerminal_ = NomeTerminal();
}

void TF_PesagemDesossaRetorno::ConfiguraBalanca()
{
    ConfiguraObjBalanca(objBalanca, parametroPeriferico_);
    const TParametrizacaoPeriferico& p = parametroPeriferico_;
    // A configured character of zero means no delimiter, given as an empty QByteArray.
    ComDataPacketBalanca.StartString = p.CaracterInicio ? QByteArray(1, static_cast<char>(p.CaracterInicio)) : QByteArray();
    ComDataPacketBalanca.StopString = p.CaracterFim ? QByteArray(1, static_cast<char>(p.CaracterFim)) : QByteArray();
}

void TF_PesagemDesossaRetorno::ConectaBalanca()
{
    // "S" attaches the packet reader to the serial port before opening it; "I" opens the socket
    // and checks the connection; any other value connects no scale.
    if (parametroPeriferico_.balancaComunicacao == QLatin1String("S")) {
        ComDataPacketBalanca.setComPort(&ComPortBalanca);
        AbrePortaBalanca(&ComPortBalanca, parametroPeriferico_);
    } else if (parametroPeriferico_.balancaComunicacao == QLatin1String("I")) {
        AbrePortaBalanca(&ssClientBalanca_, parametroPeriferico_);
        VerificaConexaoSocket(ssClientBalanca_);
    }
}

void TF_PesagemDesossaRetorno::ConectaLeitor()
{
    // Only a serial reader ("S") is opened here, and only when it is not already connected, so
    // repeated calls from chkManualClick and semLeitor do not reopen it.
    if (parametroPeriferico_.TipoLeitor == QLatin1String("S") && !ComPortLeitor.Connected())
        AbrePortaLeitor(ComPortLeitor, DataPacketLeitor, parametroPeriferico_);
}

void TF_PesagemDesossaRetorno::FechaLeitor()
{
    if (parametroPeriferico_.TipoLeitor == QLatin1String("S"))
        FechaPorta(&ComPortLeitor);
}

// Stops the session and the timer and releases the scale and the reader before the base closes the
// dialog.
void TF_PesagemDesossaRetorno::done(int resultado)
{
    aquisicao_.FechaSessao();
    timerAguardando_->stop();
    if (parametroPeriferico_.TerminalSemPortaSerial == 0) {
        ComDataPacketBalanca.setComPort(nullptr);
        FechaPorta(&ComPortBalanca);
    }
    if (parametroPeriferico_.balancaComunicacao == QLatin1String("I"))
        FechaPorta(&ssClientBalanca_);
    FechaLeitor();
    TF_Single_Form5::done(resultado);
}

// ------------------------------------------------------------------ opening and closing the weighing

void TF_PesagemDesossaRetorno::mostraFechada()
{
    // Replaces aquisicao_ with a fresh default object, discarding any armed session or pending
    // weight.
    estado_.fecha();
    aquisicao_ = TAquisicaoPeso{};
    mostra();
}

// Toggles the weighing. Opening it starts from the order's product, arms the acquisition and looks
// that product up at once. In either case chkManualClick then brings the reader in line with the
// manual flag.
void TF_PesagemDesossaRetorno::btnAbrirPesagemClick()
{
    if (estado_.aberta()) {
        mostraFechada();
    } else {
        estado_.abre(contexto_.ordem(QStringLiteral("CODIGO_PRODUTO")).toString());
        aquisicao_.Arma();
        mostra();
        edtProdutoExit();
    }
    chkManualClick();
}

// Typing by hand closes the serial reader so scanned codes do not arrive over the typed one;
// leaving manual mode reopens it.
void TF_PesagemDesossaRetorno::chkManualClick()
{
    if (estado_.manual())
        FechaLeitor();
    else
        ConectaLeitor();
    mostra();
}

// The single place where widgets take the state: text, enabling, visibility and styles all come
// from estado_, so any change to estado_ shows only after a call to this.
void TF_PesagemDesossaRetorno::mostra()
{
    const bool aberta = estado_.aberta();
    btnAbrirPesagem->setText(aberta ? tr("F1-E&ncerrar Pesagem") : tr("F1-&Abrir Pesagem"));
    MostraEstilo(btnAbrirPesagem, aberta ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
    lblPecas->setVisible(aberta);
    edtPecas->setVisible(aberta);
    lblPesagemDesativada->setVisible(!aberta);
    for (QLabel* l : {lblPesoBruto, lblTara, lblPesoLiquido})
        l->setVisible(aberta);
    if (estado_.visorZerado()) {
        for (QLabel* l : {lblPesoBruto, lblTara, lblPesoLiquido})
            MostraTexto(l, QStringLiteral("0.000"));
    } else {
        MostraTexto(lblPesoBruto, FormataMascara(estado_.visorBruto(), QLatin1String(MascaraPeso)));
        MostraTexto(lblTara, QStringLiteral("-") + FormataMascara(estado_.visorTara(), QStringLiteral("0.000")));
        MostraTexto(lblPesoLiquido, FormataMascara(estado_.visorLiquido(), QLatin1String(MascaraPeso)));
    }

    MostraTexto(edtProduto, estado_.produto());
    edtProduto->setReadOnly(!estado_.produtoEditavel());
    MostraTexto(lblDescricaoProduto, estado_.descricaoProduto());
    btnProduto->setEnabled(estado_.disponivel(TBotaoRetorno::Produto));
    btnCaixa->setEnabled(estado_.disponivel(TBotaoRetorno::Caixa));
    MostraMarca(chkManual, estado_.manual());
    MostraTexto(edtManualID, estado_.codigo().texto());
    edtManualID->setReadOnly(!estado_.codigoEditavel());
    MostraMarca(chkPesagemAuto, estado_.automatica());
    chkPesagemAuto->setEnabled(estado_.automaticaHabilitada());

    const bool confirma = estado_.disponivel(TBotaoRetorno::Confirma);
    btnConfirma->setEnabled(confirma);
    MostraEstilo(LedConfirma, confirma ? QStringLiteral("background: rgb(0,192,0); border-radius: 8px;")
                                       : QStringLiteral("background: rgb(64,64,64); border-radius: 8px;"));
    lblAguardando->setVisible(estado_.aguardando());
    MostraTexto(lblMensagem, estado_.mensagem());
}

// ------------------------------------------------------------------ codes and products

QString TF_PesagemDesossaRetorno::CompletaCodigo(const QString& codigo, bool digitado)
{
    // Called by CodigoCaixaRetorno only for typed codes shorter than sixteen characters that are
    // not "PA". It looks up the bar-code layout whose key is that length for NUMERO_CAIXA and
    // answers its QTD_DIGITOS; an empty result is nullopt.
    return CodigoCaixaRetorno(codigo, digitado, [this](int tamanho) -> std::optional<int> {
        Q_ParametoCodigoBarras.close();
        Q_ParametoCodigoBarras.paramByName(QStringLiteral("CAMPO_CHAVE")).setValue(tamanho);
        Q_ParametoCodigoBarras.paramByName(QStringLiteral("COLUNA_RELACIONADA")).setValue(QStringLiteral("NUMERO_CAIXA"));
        Q_ParametoCodigoBarras.open();
        if (Q_ParametoCodigoBarras.isEmpty())
            return std::nullopt;
        return static_cast<int>(Q_ParametoCodigoBarras.fieldByName(QStringLiteral("QTD_DIGITOS")).asInteger());
    });
}

// Blank reads are ignored. The guard clears the status message and redraws when the handling ends,
// including when it raises. The TRepousoLeitor object is held for the whole handling of the code.
void TF_PesagemDesossaRetorno::DataPacketLeitorPacket(const QString& texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return;
    const auto limpaMensagem = qScopeGuard([this] {
        estado_.mostraMensagem(QString());
        mostra();
    });
    const TRepousoLeitor repouso(ComPortLeitor, DataPacketLeitor);
    estado_.codigo().digita(codigo);
    mostra();
    edtManualIDExit();
    focusNextChild();
}

void TF_PesagemDesossaRetorno::edtManualIDExit()
{
    // A code is looked up once: leaving the field again after its messages looks up nothing.
    if (!estado_.codigo().pendente())
        return;
    // CodBarra_ keeps the raw code as entered; verifica refuses a confirmation while it is empty.
    CodBarra_ = estado_.codigo().texto().trimmed();
    // The manual flag is passed as "digitado", so scanned codes are looked up exactly as read and
    // only typed codes are completed.
    estado_.codigo().consultado(CompletaCodigo(CodBarra_, estado_.manual()));
    mostra();
    if (!LocalizaEtiqueta(estado_.codigo().texto())) {
        ReiniciaLeitura();
        edtManualID->setFocus();
    }
}

// Closes the session first, so no weight is taken while the box is looked up. Every failure sets
// erroEtiqueta_ and shows its own message. The session is reopened only when the box is found in
// the order and its production plan is active.
bool TF_PesagemDesossaRetorno::LocalizaEtiqueta(const QString& codigo)
{
    erroEtiqueta_ = false;
    aquisicao_.FechaSessao();
    Q_DadosEtiqueta.close();
    Q_DadosEtiqueta.paramByName(QStringLiteral("NUMERO_CAIXA")).setValue(codigo);
    Q_DadosEtiqueta.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(idOrdemProducao());
    Q_DadosEtiqueta.open();
    if (Q_DadosEtiqueta.isEmpty()) {
        MostraMensagem(tr("\rEtiqueta inválida, ou não Efetuada a Entrada na Desossa!"), 20);
        erroEtiqueta_ = true;
    }
    // The plan comes back as a number; 0, which includes a missing value, leads to the "order not
    // found" message below.
    const double plano = Q_DadosEtiqueta.valorAtual(QStringLiteral("ID_TABELA_PCP_PRODUCAO")).toDouble();
    if (plano != 0) {
        Query ativo;
        ativo.sql() = sqlretorno::PlanoEmProducao;
        ativo.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(plano);
        ativo.open();
        if (ativo.isEmpty()) {
            MostraMensagemPadrao(
                tr("Atenção! \rA Ordem de Produção ") + TextoParaServidor(plano) + tr(" Linha: ") +
                    Q_DadosEtiqueta.valorAtual(QStringLiteral("DESCRICAO_LINHA")).toString() + tr(" Data: ") +
                    FormataMascara(Q_DadosEtiqueta.valorAtual(QStringLiteral("DATA_PROGRAMACAO")),
                                   QStringLiteral("dd/mm/yyyy")) +
                    QStringLiteral("\r") + tr(" , não esta ativa no Controle de Produção!"),
                24, true);
            erroEtiqueta_ = true;
        }
    } else {
        MostraMensagem(tr("\rNão foi encontrada a Ordem de Produção para a Etiqueta Lida!"), 20);
        erroEtiqueta_ = true;
    }
    if (!erroEtiqueta_)
        aquisicao_.AbreSessao();
    return !erroEtiqueta_;
}

// An empty product looks nothing up. An unknown one warns and clears the description. A known one
// shows its description, moves the context to the order of the product's newest weighing in the
// plan and reloads the list for that order.
void TF_PesagemDesossaRetorno::edtProdutoExit()
{
    const QString codigo = estado_.produto().trimmed();
    if (codigo.isEmpty())
        return;
    Query q;
    q.sql() = sqlretorno::ProdutoPlano;
    q.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(contexto_.ordem(QStringLiteral("ID_TABELA_PCP")));
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(codigo);
    q.open();
    if (q.isEmpty()) {
        Interacao::atual().mensagem(tr("Aviso"), tr("Produto não Localizado!"), Interacao::Icone::Aviso);
        estado_.mostraDescricao(QString());
        mostra();
        return;
    }
    estado_.mostraDescricao(q.fieldByName(QStringLiteral("DESCRICAO")).asString());
    mostra();
    contexto_.localizaOrdem(q.fieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).value());
    Atualiza_Grids();
}

// The search is limited to the current plan; a null answer means it was cancelled, and nothing
// changes.
void TF_PesagemDesossaRetorno::btnProdutoClick()
{
    TF_PesquisaGlobal pesquisa(this);
    const QVariant codigo =
        pesquisa.Open(sqlretorno::BuscaProduto.join(QLatin1Char('\n')), 1, QStringLiteral("Descrição"), pgStyle::pgWordSearch,
                      1, 2, {{QStringLiteral("ID_TABELA_PCP"), contexto_.ordem(QStringLiteral("ID_TABELA_PCP"))}});
    if (codigo.isNull())
        return;
    estado_.mudaProduto(codigo.toString());
    mostra();
    edtProdutoExit();
}

void TF_PesagemDesossaRetorno::btnCaixaClick()
{
    // A product is required because the box search is filtered by it.
    if (estado_.produto().trimmed().isEmpty()) {
        Interacao::atual().mensagem(tr("Aviso"), tr("É Necessário Informar o Produto!"), Interacao::Icone::Aviso);
        return;
    }
    TF_PesquisaGlobal pesquisa(this);
    const QVariant caixa = pesquisa.Open(sqlretorno::BuscaCaixa.join(QLatin1Char('\n')), 1, QStringLiteral("Serial"),
                                         pgStyle::pgWordSearch, 1, 1,
                                         {{QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao()},
                                          {QStringLiteral("CODIGO_PRODUTO"), estado_.produto().trimmed()}});
    if (caixa.isNull())
        return;
    // The chosen box is written as the code and then goes through the same lookup as a typed or
    // scanned code.
    estado_.codigo().escreve(caixa.toString());
    mostra();
    edtManualIDExit();
}

// ------------------------------------------------------------------ scale frames

void TF_PesagemDesossaRetorno::recebeQuadro(const QString& frame, bool porPacote)
{
    // The configured pause before a frame is read, without holding the screen.
    if (parametroPeriferico_.TempoEspera > 0) {
        QTimer::singleShot(parametroPeriferico_.TempoEspera, this,
                           [this, frame, porPacote] { ExecutaProtegido([&] { leQuadro(frame, porPacote); }); });
        return;
    }
    leQuadro(frame, porPacote);
}

// A confirmation follows only when the frame was shown and not already confirmed automatically
// inside LeituraGenerica.
void TF_PesagemDesossaRetorno::leQuadro(const QString& frame, bool porPacote)
{
    if (!LeituraGenerica(frame))
        return;
    // Under the request/response protocol the scale's answer is the confirmation.
    if (prix() && porPacote)
        btnConfirmaClick(true);
}

// Returns true only when the reading was shown and no automatic confirmation took place. When the
// weight is taken and the state is automatic, it confirms here and returns false, so that leQuadro
// does not confirm twice. On any error the acquisition is marked confirmed, the error is shown and
// the frame counts as not shown.
bool TF_PesagemDesossaRetorno::LeituraGenerica(const QString& frame)
{
    try {
        AjustaSeparadores();
        objBalanca.processarString(frame);
        const double tara = edtTara->value();
        TTarasPesagem taras;
        taras.carretilha = tara;
        // Closed, a reading shows nothing, but the scale going back to zero still counts.
        const TResultadoLeitura r =
            aquisicao_.LeituraGenerica(objBalanca.Peso(), objBalanca.PesoEstavel(), tara, taras, std::nullopt, true);
        if (!r.exibe)
            return false;
        estado_.leitura(objBalanca.Peso(), tara);
        if (r.tomaPeso) {
            const bool automatica = estado_.tomaPeso();
            mostra();
            if (automatica) {
                btnConfirmaClick(false);
                return false;
            }
        } else if (r.restringeConfirma) {
            estado_.restringeConfirma();
        }
        mostra();
        return true;
    } catch (const std::exception& e) {
        aquisicao_.Confirmado();
        Interacao::atual().mensagem(tr("Erro"), tr("Erro na Rotina de Pesagem Genérica. Erro:") + QString::fromUtf8(e.what()),
                                    Interacao::Icone::Erro);
        return false;
    }
}

// ------------------------------------------------------------------ confirmation

void TF_PesagemDesossaRetorno::btnConfirmaClick(bool daBalanca)
{
    // PedeAbertura refuses while the weighing is closed. PedeBalanca, under the request/response
    // protocol, asks the scale for a weight, and its answer comes back through leQuadro with
    // daBalanca true. Verifica goes on to the checks.
    switch (estado_.confirmacao(daBalanca)) {
    case TConfirmacaoRetorno::PedeAbertura:
        MostraMensagemPadrao(tr("É Necessário abrir a pesagem! "), 27, true);
        return;
    case TConfirmacaoRetorno::PedeBalanca: {
        // The scale's answer confirms.
        aquisicao_.Arma();
        aquisicao_.AbreSessao();
        // The read command is the single configured byte. It goes to the serial port when that is
        // connected, otherwise to the socket when active; with neither, nothing is sent.
        const QByteArray comando(1, static_cast<char>(parametroPeriferico_.ComandoLeituraPrix));
        if (ComPortBalanca.Connected())
            ComPortBalanca.WriteStr(comando);
        else if (ssClientBalanca_.Active())
            ssClientBalanca_.socket().write(comando);
        return;
    }
    case TConfirmacaoRetorno::Verifica: break;
    }
    // When the state says not to record, the checks still run and show their messages, but nothing
    // is written and the state is not advanced. The reading is reset and the list reloaded in both
    // cases.
    const bool registra = estado_.confirmacaoGrava();
    erro_ = false;
    erro_codigo_barras_ = false;
    const bool aceito = verifica();
    if (registra && aceito)
        grava();
    if (registra) {
        estado_.confirmado();
        aquisicao_.Confirmado();
        aquisicao_.DescartaPeso();
        mostra();
        // Focus goes back to the code field after a code-related refusal, or when the code can be
        // typed and the reader type is "L".
        if (erro_codigo_barras_ || (estado_.codigoEditavel() && parametroPeriferico_.TipoLeitor == QLatin1String("L")))
            edtManualID->setFocus();
    }
    ReiniciaLeitura();
    aquisicao_.FechaSessao();
    Atualiza_Grids();
}

// Checks in order (tare, code, product, weight, what the box still holds) and stops at the first
// failure with its message. Every refusal except a zero weight marks a code error, which sends
// focus to the code field.
bool TF_PesagemDesossaRetorno::verifica()
{
    const auto recusa = [this](const QString& texto, bool codigo) {
        MostraMensagemPadrao(texto, 24, true);
        erro_ = true;
        erro_codigo_barras_ = codigo;
        return false;
    };
    const double tara = edtTara->value();
    if (tara < 0)
        return recusa(tr("Valor Tara (") + FormataMascara(tara, QStringLiteral("###,###,##0.00")) +
                          tr(") não pode ser menor que zero!"),
                      true);
    if (CodBarra_.isEmpty() || estado_.codigo().texto().trimmed().isEmpty())
        return recusa(tr("É necessário informar o Código de Barras!"), true);
    if (estado_.produto().trimmed().isEmpty())
        return recusa(tr("É necessário informar o Código do Produto!"), true);
    if (estado_.liquido() <= 0)
        return recusa(tr("Peso Zerado(0)!\rPeso Inválido!!"), false);
    // Checked here on the shared connection against the box in Q_DadosEtiqueta. Grava checks again
    // under the lock, because another terminal may return from the same box in between.
    if (const auto excede = TGravacaoRetorno::ExcedePeso(Q_DadosEtiqueta.valorAtual(QStringLiteral("ID_LOTE_ENTRADA")),
                                                         Q_DadosEtiqueta.valorAtual(QStringLiteral("PESO_DESOSSA")).toDouble(),
                                                         estado_.liquido()))
        return recusa(*excede, true);
    return true;
}

// The entry comes from the current row of Q_DadosEtiqueta (the box read) and from the context's
// production line. If the recording raises, the operator sees the text chosen by TextoFalha, in
// large type for a refusal and smaller type otherwise, and the reading is reset with no label
// queued.
void TF_PesagemDesossaRetorno::grava()
{
    const auto caixa = [this](const char* campo) { return Q_DadosEtiqueta.valorAtual(QLatin1String(campo)); };
    const auto linha = [this](const char* campo) { return contexto_.linha(QLatin1String(campo)); };
    TEntradaRetorno e;
    e.idOrdemProducao = idOrdemProducao();
    e.idLoteEntradaLido = caixa("ID_LOTE_ENTRADA");
    e.pesoDesossa = caixa("PESO_DESOSSA").toDouble();
    e.liquido = estado_.liquido();
    e.pecas = static_cast<int>(edtPecas->value());
    e.tara = edtTara->value();
    e.nomeTerminal = nomeTerminal_;
    e.dataProducao = caixa("DATA_PRODUCAO");
    e.dataValidade = caixa("DATA_VALIDADE");
    e.sequencialProduto = caixa("SEQUENCIAL_PRODUTO");
    e.tipoEmbalagem = caixa("TIPO_EMBALAGEM");
    e.dataImpressa = caixa("DATA_IMPRESSA");
    e.codigoSif = caixa("CODIGO_SIF");
    e.origem = caixa("ORIGEM");
    e.idTabelaPcp = caixa("ID_TABELA_PCP_PRODUCAO");
    e.idItemRecepcaoProduto = caixa("ID_ITEM_RECEPCAO_PRODUTO");
    e.idLinhaProducao = linha("ID_LINHA_PRODUCAO");
    e.codigoFabrica = linha("CODIGO_FABRICA");
    e.tipoMovimento = linha("TP_MOV_ENTRADA_RETORNO_DES");
    e.especieMovimento = linha("ESPECIE_RELACIONADA");
    e.codigoAlmoxarifado = linha("CODIGO_ALMOXARIFADO_PRODUCAO");
    e.idEnderecoAlmoxarifado = linha("ID_ENDERECO_ALMOXARIFADO");
    TRetornoGravado gravado;
    try {
        gravado = TGravacaoRetorno::Grava(e);
    } catch (const std::exception& falha) {
        MostraMensagemPadrao(TGravacaoRetorno::TextoFalha(falha), dynamic_cast<const RecusaRetorno*>(&falha) ? 24 : 12, true);
        erro_ = true;
        ReiniciaLeitura();
        return;
    }
    // The label job starts once the box is committed: the label thread reads it on its own connection.
    TEtiqueta etq;
    etq.imprimeTesteira = caixa("IMPRIMIR_ETIQUETA_PRODUCAO").toInt() == 1;
    etq.nomeTerminal = nomeTerminal_;
    etq.qtdEtiquetas = 1;
    etq.numeroCaixa = gravado.numeroCaixa;
    etq.idLoteEntrada = gravado.idLoteEntrada;
    etq.portaImpressora = balanca_.portaImpressora.trimmed();
    etq.idLayoutImpressao = caixa("ID_LAYOUT_EXP").toDouble();
    // The box's own label language, or the plan's when the box has none.
    etq.idIdioma = caixa("ID_IDIOMA").isNull() ? caixa("ID_IDIOMA_PCP") : caixa("ID_IDIOMA");
    etq.codigoEmpresa = codigoEmpresa();
    etq.sequencialProduto = e.sequencialProduto.toDouble();
    etq.codigoProduto = caixa("CODIGO_PRODUTO").toString();
    etq.qtdPC = e.pecas;
    etq.pesoLiquido = e.liquido;
    // Gross is net plus the tare typed on the screen.
    etq.pesoBruto = e.liquido + e.tara;
    etq.dataProducao = e.dataProducao.toDateTime();
    etq.dataValidade = e.dataValidade.toDateTime();
    etq.idTabelaPcp = e.idTabelaPcp;
    FilaEtiquetas().CriarEtq(etq);
    estado_.mostraMensagem(tr("Etiqueta : ") + estado_.codigo().texto() + tr(". Peso Liquido: ") +
                           FormataMascara(e.liquido, QStringLiteral("0.00")) + tr(", Gravada com Sucesso"));
    mostra();
    SomOK();
}

void TF_PesagemDesossaRetorno::SomOK()
{
    SomOk();
}

// A lost session while reloading the list does not stop the reset. Closing Q_DadosEtiqueta means
// the next confirmation needs a new box lookup. Under prix() the timer restarts, so the waiting
// state appears three seconds later; otherwise it is stopped.
void TF_PesagemDesossaRetorno::ReiniciaLeitura()
{
    try {
        Atualiza_Grids();
    } catch (const ConexaoPerdida&) {
        // The list keeps what it showed until the session is back: the next reading reads it again.
    }
    Q_DadosEtiqueta.close();
    AjustaSeparadores();
    if (estado_.produtoEditavel())
        edtProduto->setFocus();
    erro_ = false;
    aquisicao_.FechaSessao();
    aquisicao_.Confirmado();
    estado_.reinicia();
    mostra();
    if (prix())
        timerAguardando_->start();
    else
        timerAguardando_->stop();
}

// Reloads the returns of the current order into the grid; this is also the source for the second
// copy and the reversal.
void TF_PesagemDesossaRetorno::Atualiza_Grids()
{
    Q_PesagemRetorno.close();
    Q_PesagemRetorno.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(idOrdemProducao());
    Q_PesagemRetorno.open();
    cxGrid1->carrega(Q_PesagemRetorno);
}

// ------------------------------------------------------------------ second copy and reversal

template <typename Acao>
void TF_PesagemDesossaRetorno::semLeitor(Acao acao)
{
    FechaLeitor();
    const bool estavaAberta = estado_.aberta();
    if (estavaAberta)
        btnAbrirPesagemClick();
    const auto volta = qScopeGuard([this, estavaAberta] {
        ConectaLeitor();
        ReiniciaLeitura();
        if (estavaAberta && !estado_.aberta())
            btnAbrirPesagemClick();
        Atualiza_Grids();
    });
    acao();
}

// Only a PERMITE_IMPRESSAO_2_VIA of 1 for the user's employee record allows a second copy;
// anything else, including no record, refuses it.
bool TF_PesagemDesossaRetorno::PermiteSegundaVia(const QString& usuario) const
{
    return BuscaValor(QStringLiteral("TALVO_RH.FUNCIONARIO"), QStringLiteral("PERMITE_IMPRESSAO_2_VIA"),
                      QStringLiteral("USERNAME"), QString(), usuario)
               .toInt() == 1;
}

// Reprints the grid's current row. It needs a successful login, the user's permission and a reason
// from TF_Impressao2Via, where nullopt means cancelled. The label is flagged as a second copy with
// that reason and user, and the production line is sent as 0.
void TF_PesagemDesossaRetorno::btnSegundaViaGarraoClick()
{
    if (cxGrid1->quantidadeLinhas() == 0) {
        MostraMensagemPadrao(tr("ATENÇÃO! Não existe(m) pesagem(s) para esta operação."), 24, true);
        return;
    }
    const auto valor = [this](const char* campo) { return cxGrid1->valor(QLatin1String(campo)); };
    semLeitor([&] {
        TF_VerificaSenha login(this);
        Interacao::atual().exibe(login);
        if (!login.Conectou)
            return;
        const QString usuario = login.Usuario->text().trimmed();
        if (!PermiteSegundaVia(usuario)) {
            MostraMensagemPadrao(tr("Usuário sem permissão para emitir segunda via de etiqueta! Verifique as "
                                    "permissões no cadastro de funcionário!"),
                                 27, true);
            return;
        }
        TF_Impressao2Via segundaVia(this);
        const std::optional<QString> motivo = segundaVia.Executa(valor("ID_LOTE_ENTRADA"));
        if (!motivo)
            return;
        TEtiqueta etq;
        etq.imprimeTesteira = valor("IMPRIMIR_ETIQUETA_PRODUCAO").toInt() == 1;
        etq.seta2ViaImpressa = true;
        etq.idMotivoSegundaVia = *motivo;
        etq.usuarioSegundaVia = usuario;
        etq.nomeTerminal = nomeTerminal_;
        etq.qtdEtiquetas = 1;
        etq.idLoteEntrada = valor("ID_LOTE_ENTRADA");
        etq.idLinhaProducao = 0;
        etq.codigoEmpresa = codigoEmpresa();
        etq.numeroCaixa = valor("NUMERO_CAIXA").toString().trimmed();
        etq.portaImpressora = balanca_.portaImpressora.trimmed();
        etq.idLayoutImpressao = valor("ID_LAYOUT_EXP").toDouble();
        etq.idIdioma = valor("ID_IDIOMA").isNull() ? valor("ID_IDIOMA_PCP") : valor("ID_IDIOMA");
        etq.sequencialProduto = valor("SEQUENCIAL_PRODUTO").toDouble();
        etq.codigoProduto = valor("CODIGO_PRODUTO").toString();
        etq.pesoLiquido = valor("PESO").toDouble();
        etq.qtdPC = valor("QUANTIDADE").toInt();
        etq.dataProducao = valor("DATA_PRODUCAO").toDateTime();
        etq.dataValidade = valor("DATA_VALIDADE").toDateTime();
        FilaEtiquetas().CriarEtq(etq);
    });
}

// The reversal dialog gets this screen itself; IniciaEstorno and TerminaEstorno bracket a reversal
// by closing the acquisition session during it and reopening it after.
void TF_PesagemDesossaRetorno::btnEstornoClick()
{
    if (cxGrid1->quantidadeLinhas() == 0) {
        MostraMensagemPadrao(tr("ATENÇÃO! Não existe(m) pesagem(s) para esta operação."), 24, true);
        return;
    }
    semLeitor([this] {
        TF_PesagemDesossaRetornoEstorno estorno(*this, this);
        Interacao::atual().exibe(estorno);
    });
}

void TF_PesagemDesossaRetorno::IniciaEstorno()
{
    estado_.iniciaEstorno();
    aquisicao_.FechaSessao();
}

void TF_PesagemDesossaRetorno::TerminaEstorno()
{
    estado_.terminaEstorno();
    aquisicao_.AbreSessao();
}

// ------------------------------------------------------------------ keys

bool TF_PesagemDesossaRetorno::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in widgets of this window while it is visible are handled; every other
    // event goes to the base filter.
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::KeyPress || !w || w->window() != this || !isVisible())
        return TF_Single_Form5::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // Only Shift, Ctrl and Alt count, so other modifier flags cannot stop Ctrl+F2 from matching.
    const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // A key presses its button only while the state offers it, as a click would.
    QToolButton* botaoTecla = nullptr;
    bool disponivel = false;
    const auto tecla = [&](QToolButton* botao, TBotaoRetorno qual) {
        botaoTecla = botao;
        disponivel = estado_.disponivel(qual);
    };
    std::function<void()> acao;
    switch (k->key()) {
    case Qt::Key_F1: tecla(btnAbrirPesagem, TBotaoRetorno::AbrirPesagem); break;
    case Qt::Key_F2:
        acao = [this] { chkManual->setFocus(); };
        if (mods == Qt::ControlModifier)
            tecla(btnEstorno, TBotaoRetorno::Estorno);
        break;
    case Qt::Key_F3:
        if (w == edtProduto)
            tecla(btnProduto, TBotaoRetorno::Produto);
        else if (w == edtManualID)
            tecla(btnCaixa, TBotaoRetorno::Caixa);
        break;
    case Qt::Key_F5: tecla(btnConfirma, TBotaoRetorno::Confirma); break;
    case Qt::Key_F6:
        acao = [this] {
            estado_.alternaManual();
            chkManualClick();
        };
        break;
    case Qt::Key_F8: acao = [this] { edtTara->setFocus(); }; break;
    case Qt::Key_F10: tecla(btnSegundaViaGarrao, TBotaoRetorno::SegundaVia); break;
    default: break;
    }
    // Keys with neither a button nor an action go to the base. A handled key is consumed even when
    // its button is not offered. The action runs first (F2 focuses chkManual even with Ctrl), then
    // the button is clicked if offered.
    if (!botaoTecla && !acao)
        return TF_Single_Form5::eventFilter(watched, event);
    if (acao)
        ExecutaProtegido(acao);
    if (botaoTecla && disponivel)
        botaoTecla->click();
    return true;
}

} // namespace talvo
