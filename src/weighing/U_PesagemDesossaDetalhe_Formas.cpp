// The weighing screen's entry forms, its scale and reader, and opening and
// closing a weighing session (F1).

#include "U_PesagemDesossaDetalhe.h"

#include "Apresentador.h"
#include "C_PesquisaGlobal5.h"
#include "ContextoEntradaProducao.h"
#include "HabilitaControles.h"
#include "Interacao.h"
#include "NumEdit.h"
#include "Portas.h"
#include "RotinasBanco.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace talvo {

int TF_PesagemDesossaDetalhe::FormaEntrada() const
{
    // QButtonGroup returns -1 when no button is checked, and -1 matches none of the fe* forms
    // compared against elsewhere.
    return grupoFormaEntrada->checkedId();
}

void TF_PesagemDesossaDetalhe::DefineFormaEntrada(int indice)
{
    // Indices outside 0..3 are ignored, so a stored previous form of -1 never reaches the array.
    if (indice >= 0 && indice < 4)
        rbFormaEntrada[indice]->setChecked(true);
}

void TF_PesagemDesossaDetalhe::AtualizaComboBalanca()
{
    const int forma = FormaEntrada();
    // The scale picker and its label are shown only for the two forms that use a scale.
    const bool visivel = forma == feBalanca || forma == feLeitorBalanca;
    cmbBalanca->setVisible(visivel);
    lblBalanca->setVisible(visivel);
    // The picker is editable only when the scale query is open and does not hold exactly one row.
    // For example, three scales leave it enabled, a single scale locks it, and a closed query
    // locks it too. The stylesheet greys the background to match the locked state.
    const bool varias = dispositivos_.qryBalanca.active() && dispositivos_.qryBalanca.recordCount() != 1;
    cmbBalanca->setEnabled(varias);
    cmbBalanca->setStyleSheet(varias ? QStringLiteral("QComboBox { background: palette(base); }")
                                     : QStringLiteral("QComboBox { background: palette(button); }"));
}

void TF_PesagemDesossaDetalhe::AtualizaPainelEnderecamento()
{
    const int forma = FormaEntrada();
    // The addressing panel is shown for the scale and manual forms and hidden for both reader
    // forms.
    pnlEnderecamento->setVisible(forma == feBalanca || forma == feManual);
}

void TF_PesagemDesossaDetalhe::desconectaPacote()
{
    // The packet is detached from its port first, so no frame from the old scale arrives while the
    // scale is being swapped.
    dispositivos_.ComDataPacketBalanca.setComPort(nullptr);
}

// The steps run in a fixed order: detach the packet, position the scale query on the item, then
// load the peripheral parameters for the line's company, this terminal and the item. A terminal
// flagged as having no serial port stops after the parameters are loaded and never opens the
// scale.
void TF_PesagemDesossaDetalhe::carregaBalanca(const QVariant& item)
{
    desconectaPacote();
    dispositivos_.qryBalanca.locate(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), item);
    parametroPeriferico_ = CarregaParametrizacaoPeriferico(static_cast<qint32>(contexto_.linha(QStringLiteral("CODIGO_EMPRESA")).toInt()),
                                                           contexto_.nomeTerminal(), static_cast<qint32>(item.toInt()));
    if (parametroPeriferico_.TerminalSemPortaSerial != 0)
        return;
    // Only the generic routine ("G") needs objBalanca configured before the scale is opened.
    if (parametroPeriferico_.TipoRotinaBalanca == QLatin1String("G"))
        ConfiguraObjBalanca(*objBalanca, parametroPeriferico_);
    AbreBalanca();
}

void TF_PesagemDesossaDetalhe::AbreBalanca()
{
    // The fixed-model readers take their layout from the terminal's row.
    parametroFixo_ = TParametroBalancaFixa{};
    parametroFixo_.Balanca = contexto_.parametroBalanca(QStringLiteral("BALANCA")).toString();
    parametroFixo_.InicioString = contexto_.parametroBalanca(QStringLiteral("INICIO_STRING")).toInt();
    parametroFixo_.FimString = contexto_.parametroBalanca(QStringLiteral("FIM_STRING")).toInt();
    parametroFixo_.PosicoesEstab = contexto_.parametroBalanca(QStringLiteral("POSICOES_ESTAB")).toInt();
    parametroFixo_.PosicoesPeso = contexto_.parametroBalanca(QStringLiteral("POSICOES_PESO")).toInt();
    parametroFixo_.TamanhoString = contexto_.parametroBalanca(QStringLiteral("TAMANHO_STRING")).toInt();
    parametroFixo_.CaracterEstab = contexto_.parametroBalanca(QStringLiteral("CARACTER_ESTAB")).toString();
    parametroFixo_.NumeroDecimais = contexto_.numeroDecimais();
    dispositivos_.AbreBalanca(parametroPeriferico_);
}

void TF_PesagemDesossaDetalhe::AbreLeitor()
{
    dispositivos_.AbreLeitor(parametroPeriferico_);
}

void TF_PesagemDesossaDetalhe::cmbBalancaClick()
{
    carregaBalanca(cmbBalanca->currentData());
    // Under the request/response protocol, the waiting label replaces automatic confirmation,
    // which is switched off. Otherwise, automatic confirmation is shown and checked only when
    // PERMITIR_PESAGEM_DESOSSA_AUT is allowed. When it is not allowed, both widgets are left as
    // they were.
    if (parametroPeriferico_.protocoloBalancaPrix == 1) {
        lblAguardando->show();
        CheckBox1->hide();
        CheckBox1->setChecked(false);
    } else if (permite(QStringLiteral("PERMITIR_PESAGEM_DESOSSA_AUT"))) {
        CheckBox1->show();
        CheckBox1->setChecked(true);
        lblAguardando->hide();
    }
}

// Returns false after showing an error for the first missing setting only. The checks are: a
// serial scale's port (skipped for terminals flagged as having no serial port), an IP scale's
// address, and the reader's port unless the reader type is "L". For example, the reader form with
// reader type "L" and a blank reader port passes.
bool TF_PesagemDesossaDetalhe::verificaConfiguracao(int forma)
{
    const QString terminal = QStringLiteral("Terminal: ") + contexto_.nomeTerminal() + QStringLiteral(". ");
    const auto erro = [](const QString& texto) {
        Interacao::atual().mensagem(QStringLiteral("Erro"), texto, Interacao::Icone::Erro);
        return false;
    };
    const bool balanca = forma == feBalanca || forma == feLeitorBalanca;
    const auto& p = parametroPeriferico_;
    if (balanca && p.TerminalSemPortaSerial == 0 && p.balancaComunicacao == QLatin1String("S") &&
        p.PortaComunicacao.trimmed().isEmpty())
        return erro(terminal + QStringLiteral("É necessário configurar a porta da Balança em Parâmetros de Produção!!"));
    if (balanca && p.balancaComunicacao == QLatin1String("I") && p.balancaIP.trimmed().isEmpty())
        return erro(terminal + QStringLiteral("É necessário configurar o IP da Balança em Parâmetros de Produção!!"));
    if ((forma == feLeitor || forma == feLeitorBalanca) && p.TipoLeitor != QLatin1String("L") &&
        p.PortaComunicacaoLeitor.trimmed().isEmpty())
        return erro(terminal + QStringLiteral("É necessário configurar a porta do Leitor em Parâmetros de Produção!!"));
    return true;
}

void TF_PesagemDesossaDetalhe::cxRadioGroup1Click()
{
    const int forma = FormaEntrada();
    // Whatever happens below, the tares follow the product and the form.
    struct Taras {
        TF_PesagemDesossaDetalhe* t;
        ~Taras()
        {
            ExecutaProtegido([this] {
                t->habilitaPaineisTara();
                t->SugereRecipiente();
                t->setTaraRecipiente();
            });
        }
    } taras{this};

    // The picker and the scale are reloaded before the configuration check, so
    // verificaConfiguracao reads the parameters of the scale just chosen.
    AtualizaComboBalanca();
    if (forma == feBalanca || forma == feLeitorBalanca)
        cmbBalancaClick();

    const bool permiteManual = permite(QStringLiteral("PERMITE_PESAGEM_DESOSSA_MANUAL"));
    const bool leitorManual = permite(QStringLiteral("PESAGEM_DESOSSA_LEITOR"));
    // The manual-weighing box is offered only for reader-plus-scale with both permissions and
    // versaoControleEstoque 1. When manual weighing is not permitted at all, the box is left
    // untouched.
    if (permiteManual) {
        if (forma == feLeitorBalanca && leitorManual && versaoControleEstoque == 1) {
            ChkPesagemManual->show();
        } else {
            ChkPesagemManual->hide();
            ChkPesagemManual->setChecked(false);
        }
    }

    if (!verificaConfiguracao(forma)) {
        if (indexFormaEntradaAntigo >= 0 && indexFormaEntradaAntigo != forma)
            DefineFormaEntrada(indexFormaEntradaAntigo);
        return;
    }

    pnlEtiqueta->hide();
    CheckBox2->setChecked(false);
    // SpeedButton10Click tests this flag, so the closed-lot check applies to every form except
    // manual.
    verifica_forma_entrada = forma != feManual;
    pnlQtdManual->setVisible(forma == feManual && permiteManual);
    const bool comBalanca = forma == feBalanca || forma == feLeitorBalanca;
    pnlTara->setEnabled(comBalanca);
    cbGancheira->setEnabled(comBalanca);
    if (!comBalanca)
        cbGancheira->setChecked(false);

    if (forma != feLeitor) {
        AtualizaPainelEnderecamento();
        if (forma == feBalanca || forma == feManual) {
            dispositivos_.DesativaLeitor(parametroPeriferico_);
            dispositivos_.FechaLeitor(parametroPeriferico_);
        }
        if (comBalanca) {
            // Without a scale file, the switch button is hidden and the first scale in the picker
            // is selected and loaded. An empty picker gets index -1, and nothing is loaded.
            if (!arquivo_balanca.isEmpty()) {
                b_Liga->show();
            } else {
                b_Liga->hide();
                cmbBalanca->setCurrentIndex(cmbBalanca->count() > 0 ? 0 : -1);
                if (cmbBalanca->count() > 0)
                    carregaBalanca(cmbBalanca->currentData());
            }
            aquisicao_.FechaSessao();
        }
        if (forma == feLeitorBalanca)
            pnlEtiqueta->show();
        else
            btnOp->hide();
        // For products moved by lot, the product code comes from the order and is validated
        // through Edit3Exit before the lot button appears.
        if (ordemAtual(QStringLiteral("FORMA_MOVIMENTACAO")).toString() == QLatin1String("L")) {
            // Products moved by lot: the order's product, its lots offered by btnOp.
            Edit3->setText(ordemAtual(QStringLiteral("CODIGO_PRODUTO")).toString());
            Edit3Exit();
            btnOp->show();
        }
        SpeedButton10->setEnabled(forma == feBalanca);
        // The manual path is traced as follows. The button is enabled and labelled "F1-&Abrir".
        // SpeedButton10Click then skips abreSessao, because the form is not a scale form, and runs
        // fechaSessao, which makes Edit2 editable and enables confirmation. For the scale forms
        // the button reads "F1-E&ncerrar". The click closes the session only for the plain scale
        // form, because the button is disabled for reader-plus-scale and the click returns at
        // once.
        if (forma == feManual) {
            pnlPeso->hide();
            SpeedButton10->setEnabled(true);
            SpeedButton10->setText(QStringLiteral("F1-&Abrir"));
            SpeedButton10Click();
            cbGancheira->setChecked(false);
        } else {
            pnlPeso->show();
            SpeedButton10->setText(QStringLiteral("F1-E&ncerrar"));
            SpeedButton10Click();
            Edit2->setReadOnly(true);
            restringeConfirma();
        }
        // Trolley and hook tares are editable only with a scale and only when the tares are not
        // fixed by the parameters.
        const bool taraLivre = comBalanca && !tara_fixa;
        lblTaraCarretilha->setEnabled(taraLivre);
        NumEdit1->setEnabled(taraLivre);
        edtTaraGancheira->setEnabled(taraLivre);
    } else {
        // In the reader-only form, the scale is switched off, its session is closed, and the
        // reader is opened and then activated.
        pnlEnderecamento->hide();
        pnlEtiqueta->show();
        CheckBox1->setEnabled(false);
        SpeedButton10->setEnabled(false);
        aquisicao_.FechaSessao();
        Edit2->setReadOnly(true);
        pnlPeso->hide();
        b_Liga->setEnabled(false);
        ligaBalanca(false);
        AbreLeitor();
        dispositivos_.AtivaLeitor(parametroPeriferico_);
    }

    // A reader of type "L" forces CheckBox2 on and hides it, so the operator cannot untick it.
    if ((forma == feLeitor || forma == feLeitorBalanca) && parametroPeriferico_.TipoLeitor == QLatin1String("L")) {
        CheckBox2->setChecked(true);
        CheckBox2->hide();
        pnlEtiqueta->show();
    } else {
        CheckBox2->show();
    }

    if (forma == feManual)
        B_Confirma->setEnabled(true);
    else
        restringeConfirma();
    // The form is remembered only after arming, so a later failed check can revert to it.
    aquisicao_.Arma();
    indexFormaEntradaAntigo = forma;
}

void TF_PesagemDesossaDetalhe::SpeedButton10Click()
{
    if (!SpeedButton10->isEnabled())
        return;
    const int forma = FormaEntrada();
    // The closed-lot check blocks the screen: it sets bloqueada_, disables every control except
    // exit, and returns without opening or closing anything.
    if (verifica_forma_entrada && utiliza_controle_producao != 1 && entradaEncerrada()) {
        Interacao::atual().mensagem(QStringLiteral("Aviso"),
                                    QStringLiteral("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! "),
                                    Interacao::Icone::Aviso);
        bloqueada_ = true;
        bloqueia();
        return;
    }
    // Only the "Abrir" caption together with a scale form opens a session. Every other combination
    // closes one, including the manual form.
    if (SpeedButton10->text() == QLatin1String("F1-&Abrir") && (forma == feBalanca || forma == feLeitorBalanca)) {
        abreSessao();
        return;
    }
    fechaSessao();
}

void TF_PesagemDesossaDetalhe::bloqueia()
{
    // Exit is re-enabled after the blanket disable so the operator can still leave a blocked
    // screen.
    HabilitaControles(this, false);
    B_Sair->setEnabled(true);
}

void TF_PesagemDesossaDetalhe::abreSessao()
{
    // The scale is switched on before the acquisition session opens.
    ligaBalanca(true);
    legendaF1(true);
    aquisicao_.AbreSessao();
}

void TF_PesagemDesossaDetalhe::fechaSessao()
{
    const int forma = FormaEntrada();
    ligaBalanca(false);
    legendaF1(false);
    aquisicao_.FechaSessao();
    // Hook tare controls stay usable on close for both scale forms, and for the manual form when
    // manual weighing is permitted.
    const bool gancheira = forma == feBalanca || forma == feLeitorBalanca ||
                           (forma == feManual && permite(QStringLiteral("PERMITE_PESAGEM_DESOSSA_MANUAL")));
    cbGancheira->setEnabled(gancheira);
    SpinGancheira->setEnabled(gancheira);
    // Manual entry, whether from the manual form or the manual checkbox, unlocks the weight field
    // and confirmation and disables F1. This leaves typing a weight and confirming as the only way
    // forward.
    if (forma == feManual || ChkPesagemManual->isChecked()) {
        Edit2->setReadOnly(false);
        B_Confirma->setEnabled(true);
        SpeedButton10->setEnabled(false);
        Edit2->setFocus();
        cbGancheira->setChecked(false);
    }
}

void TF_PesagemDesossaDetalhe::btnOpClick()
{
    const QString produto = Edit3->text().trimmed();
    if (produto.isEmpty()) {
        Interacao::atual().mensagem(QStringLiteral("Aviso"), QStringLiteral("Atenção! É necessário informar o produto. "),
                                    Interacao::Icone::Aviso);
        return;
    }
    Edit6->setFocus();
    // The product's open lots nobody weighed yet, by order and by reception.
    const QString lotes = QStringLiteral(
        "SELECT X.ETIQUETA, X.CODIGO_PRODUTO, X.DESCRICAO, X.DATA_PRODUCAO, SUM(X.PESO) AS PESO_TOTAL"
        "  FROM (SELECT CASE WHEN LE.ID_TABELA_PCP IS NOT NULL"
        "                    THEN 'OP' || LPAD(LE.ID_TABELA_PCP::text, 9, '0')"
        "                    ELSE 'RP' || LPAD(IRP.ID_RECEPCAO_PRODUTO::text, 9, '0') END"
        "               || LPAD(P.CODIGO_PRODUTO, 8, '0') AS ETIQUETA,"
        "               P.CODIGO_PRODUTO, P.DESCRICAO, TRUNC(LE.DATA_PRODUCAO) AS DATA_PRODUCAO, LE.PESO"
        "          FROM TALVO_PCP.LOTE_ENTRADA LE"
        "          JOIN TALVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO"
        "          LEFT JOIN TALVO_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO"
        "         WHERE NVL(LE.CANCELADO, 0) = 0 AND NVL(LE.EXPEDIDO, 0) = 0 AND LE.ID_ITEM_PEDIDO_LOTE IS NULL"
        "           AND P.FORMA_MOVIMENTACAO = 'L' AND P.CODIGO_PRODUTO = %1"
        "           AND (LE.ID_TABELA_PCP IS NOT NULL OR IRP.ID_RECEPCAO_PRODUTO IS NOT NULL)"
        "           AND NOT EXISTS (SELECT 1 FROM TALVO_PEC.PESAGEM_DESOSSA PD WHERE PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)) X"
        " GROUP BY X.ETIQUETA, X.CODIGO_PRODUTO, X.DESCRICAO, X.DATA_PRODUCAO");
    TF_PesquisaGlobal pesquisa(this);
    // The product is embedded into the SQL through LiteralSql rather than bound as a parameter.
    const QVariant etiqueta = pesquisa.Open(lotes.arg(LiteralSql(produto)), 1, QStringLiteral("etiqueta"), pgStyle::pgSingle, 1, 1);
    // A null result, with no label chosen, leaves Edit6 as it was.
    if (etiqueta.isNull())
        return;
    Edit6->setEnabled(true);
    Edit6->setText(etiqueta.toString());
}

} // namespace talvo
