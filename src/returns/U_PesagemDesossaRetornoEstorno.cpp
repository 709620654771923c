#include "U_PesagemDesossaRetornoEstorno.h"

#include "Apresentador.h"
#include "GradeDados.h"
#include "GravacaoRetorno.h"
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
    Q_DadosEtiqueta.sql() = sqlretorno::RetornosOrdem;
    ConectaProtegido(rdbEntradaLeitor, &QRadioButton::clicked, this, [this] { rdbEntradaLeitorClick(); });
    ConectaProtegido(rdbEntradaManual, &QRadioButton::clicked, this, [this] { rdbEntradaManualClick(); });
    ConectaProtegido(rdbUltimaPesagem, &QRadioButton::clicked, this, [this] { rdbUltimaPesagemClick(); });
    ConectaProtegido(rdbEtiqueta, &QRadioButton::clicked, this, [this] { rdbEtiquetaClick(); });
    ConectaProtegido(btnPesquisar, &QToolButton::clicked, this, [this] {
        verificado_.clear();
        edtEtiquetaExit();
    });
    connect(edtEtiqueta, &QLineEdit::textEdited, this, [this] { verificado_.clear(); });
    ConectaSaida(edtEtiqueta, this, [this] { edtEtiquetaExit(); });
    ConectaProtegido(&DataPacketLeitor, &TComDataPacket::packet, this,
                     [this](const QString& texto) { DataPacketLeitorPacket(texto); });
}

TF_PesagemDesossaRetornoEstorno::~TF_PesagemDesossaRetornoEstorno()
{
    DataPacketLeitor.setComPort(nullptr);
}

bool TF_PesagemDesossaRetornoEstorno::serial() const
{
    return retorno_.parametroPeriferico().TipoLeitor == QLatin1String("S");
}

void TF_PesagemDesossaRetornoEstorno::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    ExecutaProtegido([this] {
        const bool leitor = retorno_.parametroPeriferico().TipoLeitor != QLatin1String("L");
        rdbEntradaLeitor->setEnabled(leitor);
        if (leitor) {
            rdbEntradaLeitor->setChecked(true);
            rdbEntradaLeitor->setFocus();
            rdbEntradaLeitorClick();
        } else {
            rdbEntradaManual->setChecked(true);
            rdbEntradaManual->setFocus();
            rdbEntradaManualClick();
        }
        ConectaLeitor();
        CodBarra_.clear();
    });
}

void TF_PesagemDesossaRetornoEstorno::ConectaLeitor()
{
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

void TF_PesagemDesossaRetornoEstorno::rdbEntradaLeitorClick()
{
    edtEtiqueta->clear();
    edtEtiqueta->setReadOnly(true);
    SpeedButton2->setEnabled(false);
    rdbUltimaPesagem->setEnabled(false);
    rdbEtiqueta->setEnabled(false);
    rdbUltimaPesagem->setChecked(true);
    rdbUltimaPesagemClick();
}

void TF_PesagemDesossaRetornoEstorno::rdbEntradaManualClick()
{
    edtEtiqueta->setReadOnly(false);
    SpeedButton2->setEnabled(false);
    rdbUltimaPesagem->setEnabled(true);
    rdbEtiqueta->setEnabled(true);
    rdbUltimaPesagem->setChecked(true);
    rdbUltimaPesagemClick();
}

void TF_PesagemDesossaRetornoEstorno::rdbUltimaPesagemClick()
{
    edtEtiqueta->setReadOnly(true);
    edtEtiqueta->setStyleSheet(QStringLiteral("background: palette(button);"));
    btnPesquisar->setEnabled(false);
    edtEtiqueta->setText(LocalizaRetorno());
}

void TF_PesagemDesossaRetornoEstorno::rdbEtiquetaClick()
{
    edtEtiqueta->clear();
    Q_DadosEtiqueta.close();
    mostraDetalhes();
    SpeedButton2->setEnabled(false);
    const bool manual = rdbEntradaManual->isChecked();
    edtEtiqueta->setReadOnly(!manual);
    edtEtiqueta->setStyleSheet(manual ? QStringLiteral("background: white;") : QStringLiteral("background: palette(button);"));
    btnPesquisar->setEnabled(manual);
    edtEtiqueta->setFocus();
}

void TF_PesagemDesossaRetornoEstorno::DataPacketLeitorPacket(const QString& texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return;
    const TRepousoLeitor repouso(ComPortLeitor, DataPacketLeitor);
    CodBarra_ = codigo;
    edtEtiqueta->setText(codigo);
    verificado_.clear();
    edtEtiquetaExit();
    focusNextChild();
}

void TF_PesagemDesossaRetornoEstorno::edtEtiquetaExit()
{
    // A box number is looked up once: leaving the field again after its message looks up nothing.
    const QString codigo = edtEtiqueta->text().trimmed();
    if (codigo.isEmpty() || edtEtiqueta->text() == verificado_)
        return;
    edtEtiqueta->setText(retorno_.CompletaCodigo(codigo, rdbEntradaManual->isChecked()));
    verificado_ = edtEtiqueta->text();
    LocalizaRetorno(edtEtiqueta->text());
}

QString TF_PesagemDesossaRetornoEstorno::LocalizaRetorno(const QString& numeroCaixa)
{
    Q_DadosEtiqueta.close();
    Q_DadosEtiqueta.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(retorno_.idOrdemProducao());
    Q_DadosEtiqueta.open();
    const bool achou = !Q_DadosEtiqueta.isEmpty() &&
                       (numeroCaixa.isEmpty() || Q_DadosEtiqueta.locate(QStringLiteral("NUMERO_CAIXA"), numeroCaixa));
    SpeedButton2->setEnabled(achou);
    if (!achou) {
        Q_DadosEtiqueta.close();
        mostraDetalhes();
        F_Mensagem->Informa(tr("Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !"));
        return {};
    }
    mostraDetalhes();
    return Q_DadosEtiqueta.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString();
}

void TF_PesagemDesossaRetornoEstorno::mostraDetalhes()
{
    const auto campo = [this](const char* nome) {
        return Q_DadosEtiqueta.active() ? Q_DadosEtiqueta.valorAtual(QLatin1String(nome)) : QVariant();
    };
    lblProduto->setText(campo("DESCRICAO_PRODUTO").toString());
    lblDataProducao->setText(FormataMascara(campo("DATA_PRODUCAO"), QStringLiteral("dd/mm/yyyy")));
    lblDataValidade->setText(FormataMascara(campo("DATA_VALIDADE"), QStringLiteral("dd/mm/yyyy")));
    lblPecas->setText(FormataMascara(campo("QTDE_PECAS_RETORNO"), QStringLiteral("##,###,##0")));
    lblPeso->setText(FormataMascara(campo("PESO_RETORNO"), QStringLiteral("##,###,##0.000")));
}

void TF_PesagemDesossaRetornoEstorno::SpeedButton2Click()
{
    if (!SpeedButton2->isEnabled())
        return;
    // No confirmation on the return screen while a reversal runs, and readings go on however it ends.
    retorno_.IniciaEstorno();
    const auto termina = qScopeGuard([this] { retorno_.TerminaEstorno(); });
    const QString numero = edtEtiqueta->text().trimmed();
    if (numero.isEmpty()) {
        MostraMensagem(tr("Operação não permitida! Etiqueta não informada!"), 20);
    } else if (!LocalizaRetorno(numero).isEmpty()) {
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
    TFilter5::SpeedButton2Click();
}

bool TF_PesagemDesossaRetornoEstorno::eventFilter(QObject* watched, QEvent* event)
{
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
        if (rdbUltimaPesagem->isEnabled())
            rdbUltimaPesagem->click();
        return;
    case Qt::Key_F3:
        if (rdbEtiqueta->isEnabled())
            rdbEtiqueta->click();
        return;
    case Qt::Key_F4: SpeedButton1->click(); return;
    case Qt::Key_F5: SpeedButton2->click(); return;
    case Qt::Key_F8: SpeedButton3->click(); return;
    default: TFilter5::keyPressEvent(event);
    }
}

} // namespace talvo
