// The weighing screen's live weight: scale frames through TAquisicaoPeso to
// the displays, the scale switch, manual weighing, the tares and the sounds.

#include "U_PesagemDesossaDetalhe.h"

#include "ContextoEntradaProducao.h"
#include "GradeDados.h"
#include "Interacao.h"
#include "NumEdit.h"
#include "Sons.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>

#include <cmath>

namespace talvo {

namespace {

QString formata(double valor, const char* mascara)
{
    // Wraps the mask as Latin-1 before handing it to FormataMascara.
    return FormataMascara(valor, QLatin1String(mascara));
}

QString corPeso(TCorPeso cor)
{
    // Verde maps to lime and Amarelo to yellow; Vermelho and any other value fall through to red.
    switch (cor) {
    case TCorPeso::Verde: return QStringLiteral("lime");
    case TCorPeso::Amarelo: return QStringLiteral("yellow");
    case TCorPeso::Vermelho: break;
    }
    return QStringLiteral("red");
}

void pintaPeso(QLabel* rotulo, TCorPeso cor)
{
    // Replaces the label's whole stylesheet, so the size and weight are restated with every
    // colour.
    rotulo->setStyleSheet(QStringLiteral("color: %1; font-size: 30pt; font-weight: bold;").arg(corPeso(cor)));
}

// The number a display shows ("-2.500", "25.000"); 0 when it shows none.
double numeroExibido(const QLabel* rotulo)
{
    return NumeroBalanca(rotulo->text()).value_or(0);
}

} // namespace

// ------------------------------------------------------------------ frames

void TF_PesagemDesossaDetalhe::LeituraBalanca(const QString& frame, bool porPacote)
{
    // Only "G" selects the generic routine; every other routine type is parsed as a fixed-position
    // frame.
    if (parametroPeriferico_.TipoRotinaBalanca == QLatin1String("G"))
        LeituraGenerica(frame);
    else
        LeituraFixa(frame);
    // Under the request/response protocol every answer of the scale is a confirmation.
    if (porPacote && parametroPeriferico_.protocoloBalancaPrix == 1)
        B_ConfirmaClick(true);
}

void TF_PesagemDesossaDetalhe::LeituraGenerica(const QString& frame)
{
    try {
        // The pause blocks the calling thread for TempoEspera milliseconds on every frame.
        if (parametroPeriferico_.TempoEspera > 0)
            QThread::msleep(static_cast<unsigned long>(parametroPeriferico_.TempoEspera));
        objBalanca->processarString(frame);
        std::optional<double> pesoLinha;
        // The grid's current PESO is passed only when the grid has rows; otherwise the optional
        // stays empty.
        if (cxGrid1->quantidadeLinhas() > 0)
            pesoLinha = cxGrid1->valor(QStringLiteral("PESO")).toDouble();
        // Under stock-control version 2, a reading is released only while the message panel is
        // visible; every other version is always released.
        const bool liberado = versaoControleEstoque != 2 || pnlMensagem->isVisibleTo(this);
        const TResultadoLeitura r = aquisicao_.LeituraGenerica(objBalanca->Peso(), objBalanca->PesoEstavel(),
                                                               taraExibida(), taras(), pesoLinha, liberado);
        exibeResultado(r);
        if (r.tomaPeso)
            tomaPeso();
        else if (r.restringeConfirma)
            restringeConfirma();
    } catch (const std::exception& e) {
        // A failed frame is still marked as confirmed before the error is shown.
        aquisicao_.Confirmado();
        Interacao::atual().mensagem(QStringLiteral("Erro"),
                                    QStringLiteral("Erro na Rotina de Pesagem Genérica. Erro:") + QString::fromUtf8(e.what()),
                                    Interacao::Icone::Erro);
    }
}

void TF_PesagemDesossaDetalhe::LeituraFixa(const QString& frame)
{
    // Fixed-format frames are dropped unless the acquisition is currently weighing.
    if (!aquisicao_.Pesando())
        return;
    // The previously displayed gross weight is handed to the parser along with the new frame.
    const TLeituraBalancaFixa leitura = LeStringBalancaFixa(frame, brutoExibido(), parametroFixo_);
    const TResultadoLeitura r = aquisicao_.LeituraFixa(leitura, taraExibida(), taras());
    exibeResultado(r);
    if (r.tomaPeso)
        tomaPeso();
    else if (r.restringeConfirma)
        restringeConfirma();
}

void TF_PesagemDesossaDetalhe::exibeResultado(const TResultadoLeitura& r)
{
    // A result flagged not to display leaves both labels as they were.
    if (!r.exibe)
        return;
    Label8->setText(formata(r.bruto, "###0.000"));
    Label22->setText(formata(r.liquido, "###0.000"));
    pintaPeso(Label22, r.cor);
    // repaint redraws at once instead of waiting for the event loop, so rapid frames stay visible.
    Label8->repaint();
    Label22->repaint();
}

void TF_PesagemDesossaDetalhe::tomaPeso()
{
    // The weight to record goes into Edit2. With automatic confirmation, confirm is clicked and
    // the reader step is skipped.
    Edit2->setValue(aquisicao_.PesoGravar());
    B_Confirma->setEnabled(true);
    if (CheckBox1->isChecked()) {
        B_Confirma->click();
        return;
    }
    const int forma = FormaEntrada();
    // leitor_usb only ever becomes true here and is never cleared by this method. CheckBox2 then
    // mirrors it.
    if (CheckBox2->isChecked() && (forma == feLeitor || forma == feLeitorBalanca) &&
        parametroPeriferico_.TipoLeitor == QLatin1String("L"))
        leitor_usb = true;
    CheckBox2->setChecked(leitor_usb);
}

bool TF_PesagemDesossaDetalhe::confirmaLivre() const
{
    // Confirmation is freed only by the manual-weighing box or the request/response protocol;
    // otherwise it waits for a stable weight.
    return ChkPesagemManual->isChecked() || parametroPeriferico_.protocoloBalancaPrix == 1;
}

void TF_PesagemDesossaDetalhe::restringeConfirma()
{
    B_Confirma->setEnabled(confirmaLivre());
}

double TF_PesagemDesossaDetalhe::taraExibida() const
{
    return numeroExibido(Label19);
}

double TF_PesagemDesossaDetalhe::brutoExibido() const
{
    return numeroExibido(Label8);
}

TTarasPesagem TF_PesagemDesossaDetalhe::taras() const
{
    // Three tares come from their editors. The container tare comes from vTaraTotalRecipiente,
    // which setTaraRecipiente computes.
    TTarasPesagem t;
    t.carretilha = NumEdit1->value();
    t.gancheira = edtTaraGancheira->value();
    t.recipiente = vTaraTotalRecipiente;
    t.balancim = edtTaraBalancim->value();
    return t;
}

void TF_PesagemDesossaDetalhe::atualizaTaras()
{
    // With a gross display of 25.000 and a total tare of 2.000, the tare shows -2.000 and the net
    // shows 23.000.
    const double total = taras().total();
    Label19->setText(QStringLiteral("-") + formata(total, "0.000"));
    Label22->setText(formata(brutoExibido() - total, "0.000"));
}

// ------------------------------------------------------------------ switch, manual weighing

void TF_PesagemDesossaDetalhe::ligaBalanca(bool ligada)
{
    // The handler is called directly after setChecked, so the switch logic runs even when the
    // checked state does not change.
    b_Liga->setChecked(ligada);
    b_LigaClick();
}

void TF_PesagemDesossaDetalhe::b_LigaClick()
{
    if (b_Liga->isChecked()) {
        // With a scale file configured, switching on also starts the acquisition and deletes the
        // file if it exists.
        if (!arquivo_balanca.isEmpty()) {
            aquisicao_.Liga();
            if (QFile::exists(arquivo_balanca))
                QFile::remove(arquivo_balanca);
        }
        Edit2->setFocus();
        restringeConfirma();
        return;
    }
    // Switching off shows gross 0 and a net equal to minus the tares, in red, with the same value
    // in Edit2. For example, tares of 2.000 give -2.000.
    const double total = taras().total();
    Edit2->setValue(-total);
    Label8->setText(formata(0, "###0.000"));
    Label22->setText(formata(-total, "###0.000"));
    pintaPeso(Label22, TCorPeso::Vermelho);
    restringeConfirma();
    aquisicao_.Desliga();
}

void TF_PesagemDesossaDetalhe::ChkPesagemManualClick()
{
    // Without the PESAGEM_DESOSSA_LEITOR permission, ticking the box changes nothing else.
    if (!permite(QStringLiteral("PESAGEM_DESOSSA_LEITOR")))
        return;
    // Checked: the typed weight replaces the scale, which is switched off and its session closed.
    // Unchecked: the scale and session come back, and confirmation waits for a reading.
    if (ChkPesagemManual->isChecked()) {
        Edit2->setReadOnly(false);
        B_Confirma->setEnabled(true);
        pnlPeso->hide();
        ligaBalanca(false);
        aquisicao_.FechaSessao();
    } else {
        Edit2->setReadOnly(true);
        ligaBalanca(true);
        B_Confirma->setEnabled(false);
        pnlPeso->show();
        aquisicao_.AbreSessao();
    }
}

void TF_PesagemDesossaDetalhe::Edit2Exit()
{
    // Acts only in manual mode and only on a positive weight.
    if (!ChkPesagemManual->isChecked() || Edit2->value() <= 0)
        return;
    B_ConfirmaClick(false);
    // When the weight was not recorded, Edit2 falls back to the displayed tare.
    if (!PermiteGravar)
        Edit2->setValue(taraExibida());
    if (leitor_usb) {
        Edit6->setEnabled(true);
        Edit6->setFocus();
    }
    // The box is still checked at this point, so the handler re-applies the manual branch instead
    // of returning to the scale.
    if (permite(QStringLiteral("PESAGEM_DESOSSA_LEITOR")) && ChkPesagemManual->isChecked())
        ChkPesagemManualClick();
}

void TF_PesagemDesossaDetalhe::nEdtQtdManualExit()
{
    // In the manual form, leaving the quantity confirms only when both the weight and the quantity
    // are positive.
    if (FormaEntrada() == feManual && Edit2->value() > 0 && nEdtQtdManual->value() > 0)
        B_Confirma->click();
}

// ------------------------------------------------------------------ tares

void TF_PesagemDesossaDetalhe::LeTaraFixa()
{
    // With the container panel showing, the product tares are zeroed and the parameters are not
    // read.
    if (pnlRecipiente->isVisibleTo(this)) {
        tara_carretilha_produto = 0;
        tara_gancheira_produto = 0;
        return;
    }
    Query q;
    q.sql() << QStringLiteral("SELECT NVL(TARA_FIXA_DESOSSA, 0) AS TARA_FIXA_DESOSSA, NVL(TARA_CARRETILHA, 0) AS TARA_CARRETILHA,")
            << QStringLiteral("       NVL(TARA_GANCHEIRA, 0) AS TARA_GANCHEIRA")
            << QStringLiteral("  FROM TALVO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(contexto_.linha(QStringLiteral("CODIGO_EMPRESA")));
    q.open();
    // With no parameters row for the company, the tares stay editable and are not fixed.
    if (q.isEmpty()) {
        NumEdit1->setEnabled(true);
        edtTaraGancheira->setEnabled(true);
        tara_fixa = false;
    } else {
        tara_fixa = q.fieldByName(QStringLiteral("TARA_FIXA_DESOSSA")).asInteger() == 1;
        // Fixed tares overwrite and lock the trolley and hook editors. Non-fixed ones keep
        // whatever the editors hold.
        if (tara_fixa) {
            NumEdit1->setValue(q.fieldByName(QStringLiteral("TARA_CARRETILHA")).asFloat());
            edtTaraGancheira->setValue(q.fieldByName(QStringLiteral("TARA_GANCHEIRA")).asFloat());
            NumEdit1->setEnabled(false);
            edtTaraGancheira->setEnabled(false);
        }
    }
    // The product tares are taken from the editors after either path.
    tara_carretilha_produto = NumEdit1->value();
    tara_gancheira_produto = edtTaraGancheira->value();
}

void TF_PesagemDesossaDetalhe::NumEdit1Exit()
{
    // A negative tare keeps focus and sets v_erro without touching the displays; v_erro is not
    // cleared here.
    if (NumEdit1->value() < 0) {
        MostraMensagemPadrao(QStringLiteral("Valor da tara carretilha não pode ser menor que zero!"), 20, true);
        NumEdit1->setFocus();
        v_erro = true;
        return;
    }
    if (DBLookupComboBox1->isEnabled())
        Edit3->setFocus();
    atualizaTaras();
}

void TF_PesagemDesossaDetalhe::edtTaraGancheiraExit()
{
    if (edtTaraGancheira->value() < 0) {
        MostraMensagemPadrao(QStringLiteral("Valor da tara gancheira não pode ser menor que zero!"), 20, true);
        edtTaraGancheira->setFocus();
        v_erro = true;
        return;
    }
    const double total = taras().total();
    // The tare display is left alone while the container panel is showing.
    if (!pnlRecipiente->isVisibleTo(this))
        Label19->setText(QStringLiteral("-") + formata(total, "0.000"));
    const double liquido = brutoExibido() - total;
    // The net weight also becomes the value in Edit2.
    Label22->setText(formata(liquido, "0000.000"));
    Edit2->setValue(liquido);
}

void TF_PesagemDesossaDetalhe::btnF8Click(bool porTecla)
{
    // Pressing F8 when the hook is already ticked only unticks it.
    Desliga();
    if (cbGancheira->isChecked()) {
        cbGancheira->setChecked(false);
        return;
    }
    if (pnlGancheira->isVisibleTo(this) && SpinGancheira->isEnabled())
        SpinGancheira->setFocus();
    lblTaraGancheira->hide();
    cbGancheira->setChecked(true);
    Query q;
    q.sql() << QStringLiteral("SELECT NVL(TARA_GANCHEIRA, 0) AS TARA_GANCHEIRA, NVL(TARA_BALANCIM, 0) AS TARA_BALANCIM")
            << QStringLiteral("  FROM TALVO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO");
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(Edit3->text().trimmed());
    q.open();
    // The tare is chosen in order: the product's hook tare when positive, then the parameter value
    // when tares are fixed and F8 came from the key, else 0.
    const double taraProduto = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("TARA_GANCHEIRA")).asFloat();
    if (taraProduto > 0) {
        edtTaraGancheira->setValue(taraProduto);
        Interacao::atual().mensagem(
            QStringLiteral("Informação"),
            QStringLiteral("A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto informado!"),
            Interacao::Icone::Informacao);
    } else if (tara_fixa && porTecla) {
        edtTaraGancheira->setValue(ParametroProducao(QStringLiteral("TARA_GANCHEIRA")));
        Interacao::atual().mensagem(QStringLiteral("Informação"),
                                    QStringLiteral("A tara da Gancheira foi fixada nos parâmetros com o valor atual!"),
                                    Interacao::Icone::Informacao);
    } else {
        edtTaraGancheira->setValue(0);
    }
    // The balancim tare comes from the product, or 0 when the product is not found. The display is
    // then recomputed through edtTaraGancheiraExit.
    edtTaraBalancim->setValue(q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("TARA_BALANCIM")).asFloat());
    edtTaraGancheiraExit();
}

void TF_PesagemDesossaDetalhe::cbGancheiraClick()
{
    // The flag blocks re-entry while the value changes below run, so a nested click does nothing.
    if (emGancheira_)
        return;
    emGancheira_ = true;
    const bool marcada = cbGancheira->isChecked();
    lblTaraGancheira->setVisible(marcada);
    edtTaraGancheira->setVisible(marcada);
    // Ticking the box sets the hook tare to vTaraCarretilha; unticking sets it to 0 and resets the
    // hook count to 1.
    edtTaraGancheira->setValue(marcada ? vTaraCarretilha : 0);
    SpinGancheira->setEnabled(marcada);
    if (!marcada)
        SpinGancheira->setValue(1);
    atualizaTaras();
    emGancheira_ = false;
}

void TF_PesagemDesossaDetalhe::btnF9Click(bool porTecla)
{
    Desliga();
    // F9 moves focus to the container picker, to the trolley tare, or only informs the operator
    // when the tares are fixed.
    if (pnlRecipiente->isVisibleTo(this)) {
        cmbRecipiente->setFocus();
    } else if (tara_fixa) {
        if (porTecla)
            Interacao::atual().mensagem(QStringLiteral("Informação"),
                                        QStringLiteral("A tara da Carretilha foi fixada nos parâmetros com o valor atual!"),
                                        Interacao::Icone::Informacao);
    } else {
        NumEdit1->setFocus();
    }
}

void TF_PesagemDesossaDetalhe::cbBalancimClick()
{
    bool mostra = false;
    // The balancim needs a product and a positive vTaraBalancim. Failing either unticks the box,
    // hides the editor and zeroes it.
    if (cbBalancim->isChecked()) {
        if (Edit3->text().trimmed().isEmpty())
            MostraMensagem(QStringLiteral("É Necessário informar o produto!"), 18);
        else if (vTaraBalancim <= 0)
            MostraMensagem(QStringLiteral("Produto não possui tara balancim cadastrada!"), 18);
        else
            mostra = true;
    }
    if (!mostra)
        cbBalancim->setChecked(false);
    edtTaraBalancim->setVisible(mostra);
    edtTaraBalancim->setValue(mostra ? vTaraBalancim : 0);
    atualizaTaras();
}

void TF_PesagemDesossaDetalhe::habilitaPaineisTara()
{
    Query q;
    q.sql() << QStringLiteral("SELECT NVL(UTILIZA_RECIPIENTE_INDUSTRIAL, 0) AS UTILIZA_RECIPIENTE_INDUSTRIAL,")
            << QStringLiteral("       NVL(TARA_VARA, 0) AS TARA_VARA")
            << QStringLiteral("  FROM TALVO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO");
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(Edit3->text().trimmed());
    q.open();
    // The container panel appears only for products flagged 1 and never in the reader-only form.
    // An unknown product gets the hook panel.
    const bool recipiente = !q.isEmpty() && q.fieldByName(QStringLiteral("UTILIZA_RECIPIENTE_INDUSTRIAL")).asInteger() == 1 &&
                            FormaEntrada() != feLeitor;
    if (!recipiente) {
        pnlRecipiente->hide();
        pnlGancheira->show();
        vtaraVara = 0;
        return;
    }
    pnlGancheira->hide();
    pnlRecipiente->show();
    Q_Recipiente.close();
    Q_Recipiente.sql() = QStringList{
        QStringLiteral("SELECT CODIGO, DESCRICAO, NVL(PESO, 0) AS PESO, ID_RECIPIENTE_INDUSTRIAL"),
        QStringLiteral("  FROM TALVO_PCP.RECIPIENTE_INDUSTRIAL ORDER BY CODIGO")};
    Q_Recipiente.open();
    cmbRecipiente->clear();
    // Each item's data is the recipient id as a string, the same form SugereRecipiente searches
    // with findData.
    for (Q_Recipiente.first(); !Q_Recipiente.eof(); Q_Recipiente.next())
        cmbRecipiente->addItem(Q_Recipiente.fieldByName(QStringLiteral("DESCRICAO")).asString(),
                               Q_Recipiente.fieldByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).value().toString());
    Q_Recipiente.first();
    vtaraVara = q.fieldByName(QStringLiteral("TARA_VARA")).asFloat();
}

void TF_PesagemDesossaDetalhe::setTaraRecipiente()
{
    double peso = 0;
    // A container's tare is the rod count times vtaraVara plus its weight. For example, 3 rods of
    // 0.5 plus 4.2 give 5.7. Trolley and hook are zeroed so they are not counted twice.
    if (Q_Recipiente.active() && pnlRecipiente->isVisibleTo(this) && cmbRecipiente->currentIndex() >= 0 &&
        Q_Recipiente.locate(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"), cmbRecipiente->currentData())) {
        peso = Q_Recipiente.fieldByName(QStringLiteral("PESO")).asFloat();
        vTaraTotalVara = edtVaras->value() * vtaraVara;
        vTaraTotalRecipiente = vTaraTotalVara + peso;
        NumEdit1->setValue(0);
        edtTaraGancheira->setValue(0);
    } else {
        // Without a usable container, the container tare, the rods and the rod tare are all
        // zeroed.
        vTaraTotalRecipiente = 0;
        edtVaras->setValue(0);
        vTaraTotalVara = 0;
    }
    lblPesoRecipiente->setText(formata(peso, "0.000"));
    lblTotalVaras->setText(formata(vTaraTotalVara, "0.000"));
    lblTaraRecipiente->setText(formata(vTaraTotalRecipiente, "0.000"));
    // The tare display is the total tare: a stable weight is netted by it,
    // so without a container it must keep the trolley and hook tares.
    atualizaTaras();
}

void TF_PesagemDesossaDetalhe::SugereRecipiente()
{
    // Suggests only while the container panel is showing.
    if (!pnlRecipiente->isVisibleTo(this))
        return;
    Query q;
    // Picks today's most recent weighing of this product on this line that used a container.
    q.sql() << QStringLiteral("SELECT PD.ID_RECIPIENTE_INDUSTRIAL, PD.QTDE_VARA")
            << QStringLiteral("  FROM TALVO_PEC.PESAGEM_DESOSSA PD")
            << QStringLiteral("  JOIN TALVO_PCP.ORDEM_PRODUCAO O ON O.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO")
            << QStringLiteral("  JOIN TALVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = O.ID_TABELA_PCP")
            << QStringLiteral("  JOIN TALVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO")
            << QStringLiteral(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO")
            << QStringLiteral("   AND T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO")
            << QStringLiteral("   AND PD.DATA_MOVIMENTO >= TRUNC(localtimestamp(0))")
            << QStringLiteral("   AND PD.ID_RECIPIENTE_INDUSTRIAL IS NOT NULL")
            << QStringLiteral(" ORDER BY PD.ID_PESAGEM_DESOSSA DESC LIMIT 1");
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(Edit3->text().trimmed());
    q.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(contexto_.linha(QStringLiteral("ID_LINHA_PRODUCAO")));
    q.open();
    if (q.isEmpty()) {
        // With no such weighing, the first container is selected, or nothing when the list is
        // empty.
        cmbRecipiente->setCurrentIndex(cmbRecipiente->count() > 0 ? 0 : -1);
        return;
    }
    // findData returns -1 when that container is no longer listed, leaving no selection.
    cmbRecipiente->setCurrentIndex(cmbRecipiente->findData(q.fieldByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).asString()));
    edtVaras->setValue(q.fieldByName(QStringLiteral("QTDE_VARA")).asInteger());
}

// ------------------------------------------------------------------ sounds

void TF_PesagemDesossaDetalhe::TocarSom(int tipo)
{
    // 0 plays the success sound; any other value plays the error sound.
    if (tipo == 0)
        SomOk();
    else
        SomErro();
}

} // namespace talvo
