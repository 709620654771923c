#include "U_PesagemDesossaRetorno.h"

#include "Apresentador.h"
#include "C_PesquisaGlobal5.h"
#include "ContextoEntradaProducao.h"
#include "GradeDados.h"
#include "GravacaoRetorno.h"
#include "Interacao.h"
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

QLabel* visor(QWidget* dono, const char* nome)
{
    auto* l = new QLabel(QStringLiteral("0.000"), dono);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("background: black; color: lime; font: bold 28pt monospace; padding: 4px;"));
    return l;
}

const char* const MascaraPeso = "###0.000";

} // namespace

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
}

TF_PesagemDesossaRetorno::~TF_PesagemDesossaRetorno()
{
    for (QObject* controle : findChildren<QObject*>())
        QObject::disconnect(controle, nullptr, this, nullptr);
    ComDataPacketBalanca.setComPort(nullptr);
    DataPacketLeitor.setComPort(nullptr);
}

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

void TF_PesagemDesossaRetorno::conecta()
{
    ConectaProtegido(btnAbrirPesagem, &QToolButton::clicked, this, [this] { btnAbrirPesagemClick(); });
    ConectaProtegido(btnConfirma, &QToolButton::clicked, this, [this] { btnConfirmaClick(false); });
    ConectaProtegido(btnEstorno, &QToolButton::clicked, this, [this] { btnEstornoClick(); });
    ConectaProtegido(btnSegundaViaGarrao, &QToolButton::clicked, this, [this] { btnSegundaViaGarraoClick(); });
    ConectaProtegido(btnProduto, &QToolButton::clicked, this, [this] { btnProdutoClick(); });
    ConectaProtegido(btnCaixa, &QToolButton::clicked, this, [this] { btnCaixaClick(); });
    ConectaProtegido(chkManual, &QCheckBox::clicked, this, [this] { chkManualClick(); });
    ConectaSaida(edtManualID, this, [this] { edtManualIDExit(); });
    connect(edtManualID, &QLineEdit::textEdited, this, [this] { verificado_.clear(); });
    ConectaSaida(edtProduto, this, [this] { edtProdutoExit(); });
    ConectaProtegido(timerAguardando_, &QTimer::timeout, this, [this] { lblAguardando->setVisible(true); });
    ConectaProtegido(&ComDataPacketBalanca, &TComDataPacket::packet, this, [this](const QString& frame) {
        // A terminal without a serial port reads no serial frames.
        if (parametroPeriferico_.TerminalSemPortaSerial == 0)
            recebeQuadro(frame, true);
    });
    ConectaProtegido(&ssClientBalanca, &TClientSocket::lido, this,
                     [this](const QString& frame) { recebeQuadro(frame, false); });
    ConectaProtegido(&DataPacketLeitor, &TComDataPacket::packet, this,
                     [this](const QString& codigo) { DataPacketLeitorPacket(codigo); });
}

QVariant TF_PesagemDesossaRetorno::idOrdemProducao() const
{
    return contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO"));
}

QVariant TF_PesagemDesossaRetorno::codigoEmpresa() const
{
    return contexto_.linha(QStringLiteral("CODIGO_EMPRESA"));
}

bool TF_PesagemDesossaRetorno::aberta() const
{
    return btnAbrirPesagem->property("aberta").toBool();
}

// ------------------------------------------------------------------ showing and closing

void TF_PesagemDesossaRetorno::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ExecutaProtegido([this] { FormShow(); });
}

void TF_PesagemDesossaRetorno::FormShow()
{
    edtTara->setValue(balanca_.tara);
    Atualiza_Grids();
    parametroPeriferico_ = balanca_.parametroPeriferico;
    ConfiguraBalanca();
    mostraFechada();
    if (parametroPeriferico_.TerminalSemPortaSerial == 0)
        ConectaBalanca();
    chkManual->setChecked(parametroPeriferico_.TipoLeitor == QLatin1String("L"));
    chkManualClick();
    ConectaLeitor();
    nomeTerminal_ = NomeTerminal();
    chkPesagemAuto->setChecked(false);
    chkPesagemAuto->setEnabled(!prix());
}

void TF_PesagemDesossaRetorno::ConfiguraBalanca()
{
    ConfiguraObjBalanca(objBalanca, parametroPeriferico_);
    const TParametrizacaoPeriferico& p = parametroPeriferico_;
    ComDataPacketBalanca.StartString = p.CaracterInicio ? QByteArray(1, static_cast<char>(p.CaracterInicio)) : QByteArray();
    ComDataPacketBalanca.StopString = p.CaracterFim ? QByteArray(1, static_cast<char>(p.CaracterFim)) : QByteArray();
}

void TF_PesagemDesossaRetorno::ConectaBalanca()
{
    if (parametroPeriferico_.balancaComunicacao == QLatin1String("S")) {
        ComDataPacketBalanca.setComPort(&ComPortBalanca);
        AbrePortaBalanca(&ComPortBalanca, parametroPeriferico_);
    } else if (parametroPeriferico_.balancaComunicacao == QLatin1String("I")) {
        AbrePortaBalanca(&ssClientBalanca, parametroPeriferico_);
        VerificaConexaoSocket(ssClientBalanca);
    }
}

void TF_PesagemDesossaRetorno::ConectaLeitor()
{
    if (parametroPeriferico_.TipoLeitor == QLatin1String("S") && !ComPortLeitor.Connected())
        AbrePortaLeitor(ComPortLeitor, DataPacketLeitor, parametroPeriferico_);
}

void TF_PesagemDesossaRetorno::FechaLeitor()
{
    if (parametroPeriferico_.TipoLeitor == QLatin1String("S"))
        FechaPorta(&ComPortLeitor);
}

void TF_PesagemDesossaRetorno::done(int resultado)
{
    aquisicao_.FechaSessao();
    timerAguardando_->stop();
    if (parametroPeriferico_.TerminalSemPortaSerial == 0) {
        ComDataPacketBalanca.setComPort(nullptr);
        FechaPorta(&ComPortBalanca);
    }
    if (parametroPeriferico_.balancaComunicacao == QLatin1String("I"))
        FechaPorta(&ssClientBalanca);
    FechaLeitor();
    TF_Single_Form5::done(resultado);
}

// ------------------------------------------------------------------ opening and closing the weighing

void TF_PesagemDesossaRetorno::mostraFechada()
{
    btnAbrirPesagem->setProperty("aberta", false);
    btnAbrirPesagem->setText(tr("F1-&Abrir Pesagem"));
    btnAbrirPesagem->setStyleSheet(QStringLiteral("color: green;"));
    lblPecas->setVisible(false);
    edtPecas->setVisible(false);
    lblPesagemDesativada->setVisible(true);
    for (QLabel* l : {lblPesoBruto, lblTara, lblPesoLiquido})
        l->setVisible(false);
    edtProduto->clear();
    lblDescricaoProduto->clear();
    edtProduto->setReadOnly(true);
    btnProduto->setEnabled(false);
    btnCaixa->setEnabled(false);
    habilitaConfirma(false);
    lblAguardando->setVisible(false);
    Estorno_ = false;
    aquisicao_ = TAquisicaoPeso{};
    liquido_ = 0;
}

void TF_PesagemDesossaRetorno::btnAbrirPesagemClick()
{
    if (aberta()) {
        mostraFechada();
    } else {
        btnAbrirPesagem->setProperty("aberta", true);
        btnAbrirPesagem->setText(tr("F1-E&ncerrar Pesagem"));
        btnAbrirPesagem->setStyleSheet(QStringLiteral("color: red;"));
        aquisicao_.Arma();
        lblPecas->setVisible(true);
        edtPecas->setVisible(true);
        lblPesagemDesativada->setVisible(false);
        for (QLabel* l : {lblPesoBruto, lblTara, lblPesoLiquido})
            l->setVisible(true);
        edtProduto->setReadOnly(false);
        btnProduto->setEnabled(true);
        btnCaixa->setEnabled(true);
        edtProduto->setText(contexto_.ordem(QStringLiteral("CODIGO_PRODUTO")).toString());
        edtProdutoExit();
    }
    edtTara->setEnabled(true);
    edtManualID->clear();
    if (!aberta())
        edtProduto->clear();
    chkManualClick();
}

void TF_PesagemDesossaRetorno::chkManualClick()
{
    if (chkManual->isChecked()) {
        edtManualID->setReadOnly(!aberta());
        edtManualID->clear();
        FechaLeitor();
    } else {
        edtManualID->setReadOnly(true);
        ConectaLeitor();
    }
}

// ------------------------------------------------------------------ codes and products

QString TF_PesagemDesossaRetorno::CompletaCodigo(const QString& codigo, bool digitado)
{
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

void TF_PesagemDesossaRetorno::DataPacketLeitorPacket(const QString& texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return;
    const auto limpaMensagem = qScopeGuard([this] { lblMensagem->clear(); });
    const TRepousoLeitor repouso(ComPortLeitor, DataPacketLeitor);
    edtManualID->setText(codigo);
    verificado_.clear();
    edtManualIDExit();
    focusNextChild();
}

void TF_PesagemDesossaRetorno::edtManualIDExit()
{
    // A code is looked up once: leaving the field again after its messages looks up nothing.
    if (edtManualID->text().trimmed().isEmpty() || edtManualID->text() == verificado_)
        return;
    CodBarra_ = edtManualID->text().trimmed();
    edtManualID->setText(CompletaCodigo(CodBarra_, chkManual->isChecked()));
    verificado_ = edtManualID->text();
    if (!LocalizaEtiqueta(edtManualID->text())) {
        ReiniciaLeitura();
        edtManualID->setFocus();
    }
}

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

void TF_PesagemDesossaRetorno::edtProdutoExit()
{
    const QString codigo = edtProduto->text().trimmed();
    if (codigo.isEmpty())
        return;
    Query q;
    q.sql() = sqlretorno::ProdutoPlano;
    q.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(contexto_.ordem(QStringLiteral("ID_TABELA_PCP")));
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(codigo);
    q.open();
    if (q.isEmpty()) {
        Interacao::atual().mensagem(tr("Aviso"), tr("Produto não Localizado!"), Interacao::Icone::Aviso);
        lblDescricaoProduto->clear();
        return;
    }
    lblDescricaoProduto->setText(q.fieldByName(QStringLiteral("DESCRICAO")).asString());
    contexto_.localizaOrdem(q.fieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).value());
    Atualiza_Grids();
}

void TF_PesagemDesossaRetorno::btnProdutoClick()
{
    TF_PesquisaGlobal pesquisa(this);
    const QVariant codigo =
        pesquisa.Open(sqlretorno::BuscaProduto.join(QLatin1Char('\n')), 1, QStringLiteral("Descrição"), pgStyle::pgWordSearch,
                      1, 2, {{QStringLiteral("ID_TABELA_PCP"), contexto_.ordem(QStringLiteral("ID_TABELA_PCP"))}});
    if (codigo.isNull())
        return;
    edtProduto->setText(codigo.toString());
    edtProdutoExit();
}

void TF_PesagemDesossaRetorno::btnCaixaClick()
{
    if (edtProduto->text().trimmed().isEmpty()) {
        Interacao::atual().mensagem(tr("Aviso"), tr("É Necessário Informar o Produto!"), Interacao::Icone::Aviso);
        return;
    }
    TF_PesquisaGlobal pesquisa(this);
    const QVariant caixa = pesquisa.Open(sqlretorno::BuscaCaixa.join(QLatin1Char('\n')), 1, QStringLiteral("Serial"),
                                         pgStyle::pgWordSearch, 1, 1,
                                         {{QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao()},
                                          {QStringLiteral("CODIGO_PRODUTO"), edtProduto->text().trimmed()}});
    if (caixa.isNull())
        return;
    edtManualID->setText(caixa.toString());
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

void TF_PesagemDesossaRetorno::leQuadro(const QString& frame, bool porPacote)
{
    if (!LeituraGenerica(frame))
        return;
    // Under the request/response protocol the scale's answer is the confirmation.
    if (prix() && porPacote)
        btnConfirmaClick(true);
}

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
        liquido_ = objBalanca.Peso() - tara;
        mostraPeso(objBalanca.Peso(), tara, liquido_);
        if (r.tomaPeso) {
            habilitaConfirma(true);
            if (chkPesagemAuto->isChecked() && chkPesagemAuto->isEnabled()) {
                btnConfirmaClick(false);
                return false;
            }
        } else if (r.restringeConfirma) {
            habilitaConfirma(prix());
        }
        return true;
    } catch (const std::exception& e) {
        aquisicao_.Confirmado();
        Interacao::atual().mensagem(tr("Erro"), tr("Erro na Rotina de Pesagem Genérica. Erro:") + QString::fromUtf8(e.what()),
                                    Interacao::Icone::Erro);
        return false;
    }
}

void TF_PesagemDesossaRetorno::mostraPeso(double bruto, double tara, double liquido)
{
    lblPesoBruto->setText(FormataMascara(bruto, QLatin1String(MascaraPeso)));
    lblTara->setText(QStringLiteral("-") + FormataMascara(tara, QStringLiteral("0.000")));
    lblPesoLiquido->setText(FormataMascara(liquido, QLatin1String(MascaraPeso)));
}

void TF_PesagemDesossaRetorno::habilitaConfirma(bool habilitado)
{
    btnConfirma->setEnabled(habilitado);
    LedConfirma->setStyleSheet(habilitado ? QStringLiteral("background: rgb(0,192,0); border-radius: 8px;")
                                          : QStringLiteral("background: rgb(64,64,64); border-radius: 8px;"));
}

// ------------------------------------------------------------------ confirmation

void TF_PesagemDesossaRetorno::btnConfirmaClick(bool daBalanca)
{
    if (prix() && !daBalanca) {
        if (!aberta()) {
            MostraMensagemPadrao(tr("É Necessário abrir a pesagem! "), 27, true);
            return;
        }
        // The scale's answer confirms.
        aquisicao_.Arma();
        aquisicao_.AbreSessao();
        const QByteArray comando(1, static_cast<char>(parametroPeriferico_.ComandoLeituraPrix));
        if (ComPortBalanca.Connected())
            ComPortBalanca.WriteStr(comando);
        else if (ssClientBalanca.Active())
            ssClientBalanca.socket().write(comando);
        return;
    }
    const bool habilitado = btnConfirma->isEnabled();
    erro_ = false;
    erro_codigo_barras_ = false;
    const bool aceito = verifica();
    if (habilitado && !Estorno_ && aceito)
        grava();
    if (habilitado && !Estorno_) {
        habilitaConfirma(prix());
        aquisicao_.Confirmado();
        aquisicao_.DescartaPeso();
        for (QLabel* l : {lblPesoBruto, lblPesoLiquido})
            l->setText(QStringLiteral("0.000"));
        edtManualID->clear();
        if (erro_codigo_barras_ || (!edtManualID->isReadOnly() && parametroPeriferico_.TipoLeitor == QLatin1String("L")))
            edtManualID->setFocus();
    }
    ReiniciaLeitura();
    aquisicao_.FechaSessao();
    Atualiza_Grids();
}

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
    if (CodBarra_.isEmpty() || edtManualID->text().trimmed().isEmpty())
        return recusa(tr("É necessário informar o Código de Barras!"), true);
    if (edtProduto->text().trimmed().isEmpty())
        return recusa(tr("É necessário informar o Código do Produto!"), true);
    if (liquido_ <= 0)
        return recusa(tr("Peso Zerado(0)!\rPeso Inválido!!"), false);
    if (const auto excede = TGravacaoRetorno::ExcedePeso(Q_DadosEtiqueta.valorAtual(QStringLiteral("ID_LOTE_ENTRADA")),
                                                         Q_DadosEtiqueta.valorAtual(QStringLiteral("PESO_DESOSSA")).toDouble(),
                                                         liquido_))
        return recusa(*excede, true);
    return true;
}

void TF_PesagemDesossaRetorno::grava()
{
    const auto caixa = [this](const char* campo) { return Q_DadosEtiqueta.valorAtual(QLatin1String(campo)); };
    const auto linha = [this](const char* campo) { return contexto_.linha(QLatin1String(campo)); };
    TEntradaRetorno e;
    e.idOrdemProducao = idOrdemProducao();
    e.idLoteEntradaLido = caixa("ID_LOTE_ENTRADA");
    e.pesoDesossa = caixa("PESO_DESOSSA").toDouble();
    e.liquido = liquido_;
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
    } catch (const RecusaRetorno& r) {
        MostraMensagemPadrao(r.texto(), 24, true);
        erro_ = true;
        ReiniciaLeitura();
        return;
    } catch (const std::exception& falha) {
        MostraMensagemPadrao(QString::fromUtf8(falha.what()), 12, true);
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
    etq.idIdioma = caixa("ID_IDIOMA").isNull() ? caixa("ID_IDIOMA_PCP") : caixa("ID_IDIOMA");
    etq.codigoEmpresa = codigoEmpresa();
    etq.sequencialProduto = e.sequencialProduto.toDouble();
    etq.codigoProduto = caixa("CODIGO_PRODUTO").toString();
    etq.qtdPC = e.pecas;
    etq.pesoLiquido = e.liquido;
    etq.pesoBruto = e.liquido + e.tara;
    etq.dataProducao = e.dataProducao.toDateTime();
    etq.dataValidade = e.dataValidade.toDateTime();
    etq.idTabelaPcp = e.idTabelaPcp;
    FilaEtiquetas().CriarEtq(etq);
    lblMensagem->setText(tr("Etiqueta : ") + edtManualID->text() + tr(". Peso Liquido: ") +
                         FormataMascara(e.liquido, QStringLiteral("0.00")) + tr(", Gravada com Sucesso"));
    SomOK();
}

void TF_PesagemDesossaRetorno::SomOK()
{
    SomOk();
}

void TF_PesagemDesossaRetorno::ReiniciaLeitura()
{
    Atualiza_Grids();
    Q_DadosEtiqueta.close();
    AjustaSeparadores();
    if (edtProduto->isVisible() && !edtProduto->isReadOnly())
        edtProduto->setFocus();
    erro_ = false;
    aquisicao_.FechaSessao();
    aquisicao_.Confirmado();
    liquido_ = 0;
    lblPesagemDesativada->setVisible(!aberta());
    for (QLabel* l : {lblPesoBruto, lblTara, lblPesoLiquido})
        l->setText(QStringLiteral("0.000"));
    habilitaConfirma(prix());
    lblAguardando->setVisible(false);
    if (prix())
        timerAguardando_->start();
    else
        timerAguardando_->stop();
}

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
    const bool estavaAberta = aberta();
    if (estavaAberta)
        btnAbrirPesagemClick();
    const auto volta = qScopeGuard([this, estavaAberta] {
        ConectaLeitor();
        ReiniciaLeitura();
        if (estavaAberta && !aberta())
            btnAbrirPesagemClick();
        Atualiza_Grids();
    });
    acao();
}

bool TF_PesagemDesossaRetorno::PermiteSegundaVia(const QString& usuario) const
{
    return BuscaValor(QStringLiteral("TALVO_RH.FUNCIONARIO"), QStringLiteral("PERMITE_IMPRESSAO_2_VIA"),
                      QStringLiteral("USERNAME"), QString(), usuario)
               .toInt() == 1;
}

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

void TF_PesagemDesossaRetorno::btnEstornoClick()
{
    if (!btnEstorno->isEnabled())
        return;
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
    Estorno_ = true;
    aquisicao_.FechaSessao();
}

void TF_PesagemDesossaRetorno::TerminaEstorno()
{
    Estorno_ = false;
    aquisicao_.AbreSessao();
}

// ------------------------------------------------------------------ keys

bool TF_PesagemDesossaRetorno::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::KeyPress || !w || w->window() != this || !isVisible())
        return TF_Single_Form5::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QToolButton* botaoTecla = nullptr;
    std::function<void()> acao;
    switch (k->key()) {
    case Qt::Key_F1: botaoTecla = btnAbrirPesagem; break;
    case Qt::Key_F2:
        acao = [this] { chkManual->setFocus(); };
        if (mods == Qt::ControlModifier)
            botaoTecla = btnEstorno;
        break;
    case Qt::Key_F3:
        if (w == edtProduto)
            botaoTecla = btnProduto;
        else if (w == edtManualID)
            botaoTecla = btnCaixa;
        break;
    case Qt::Key_F5: botaoTecla = btnConfirma; break;
    case Qt::Key_F6:
        acao = [this] {
            chkManual->setChecked(!chkManual->isChecked());
            chkManualClick();
        };
        break;
    case Qt::Key_F8: acao = [this] { edtTara->setFocus(); }; break;
    case Qt::Key_F10: botaoTecla = btnSegundaViaGarrao; break;
    default: break;
    }
    if (!botaoTecla && !acao)
        return TF_Single_Form5::eventFilter(watched, event);
    if (acao)
        ExecutaProtegido(acao);
    if (botaoTecla && botaoTecla->isVisible() && botaoTecla->isEnabled())
        botaoTecla->click();
    return true;
}

} // namespace talvo
