/*
 * Builds and runs the second-copy dialog. Executa loads the box into Q_Etiqueta by
 * ID_LOTE_ENTRADA, shows its fields through mostraCaixa and waits for the operator through the
 * interaction seam. VerificaMotivo checks the motive code in edtMotivo and keeps txtMotivo and
 * motivoValido_ in step with it. It is called when the field is left, on Enter in the field, after
 * a pick in the search and by OK. Executa returns the motive only when the dialog was accepted and
 * motivoValido_ still holds.
 */
#include "U_Impressao2Via.h"

#include "Apresentador.h"
#include "C_PesquisaGlobal5.h"
#include "GradeDados.h"
#include "Interacao.h"
#include "RotinasBanco.h"
#include "Sons.h"
#include "SqlEtiquetas.h"
#include "U_ImpressaoEtiquetasMensagem.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvo {

TF_Impressao2Via::TF_Impressao2Via(QWidget* parent) : TFilter5(parent)
{
    setObjectName(QStringLiteral("F_Impressao2Via"));
    setWindowTitle(tr("Impressão Segunda Via "));
    SpeedButton2->setText(tr("&OK"));
    SpeedButton1->setText(tr("&Cancela"));
    auto* layout = new QVBoxLayout(Conteudo);
    auto* caixa = new QGroupBox(tr("Etiqueta"), Conteudo);
    auto* grade = new QFormLayout(caixa);
    const auto valor = [&](const char* nome, const QString& rotulo) {
        auto* l = new QLabel(caixa);
        l->setObjectName(QLatin1String(nome));
        grade->addRow(rotulo, l);
        return l;
    };
    lblProduto = valor("lblProduto", tr("Produto:"));
    lblLote = valor("lblLote", tr("Lote:"));
    lblQuantidade = valor("lblQuantidade", tr("Quantidade:"));
    lblPesoBruto = valor("lblPesoBruto", tr("Peso Bruto:"));
    lblTara = valor("lblTara", tr("Tara:"));
    lblPesoLiquido = valor("lblPesoLiquido", tr("Peso Líquido:"));
    lblUsuario = valor("lblUsuario", tr("Usuário:"));
    lblDataProducao = valor("lblDataProducao", tr("Data Produção:"));
    lblNumeroCaixa = valor("lblNumeroCaixa", tr("Número Caixa:"));
    layout->addWidget(caixa);

    auto* motivo = new QHBoxLayout;
    motivo->addWidget(new QLabel(tr("Motivo:"), Conteudo));
    edtMotivo = new QLineEdit(Conteudo);
    edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
    edtMotivo->setMaximumWidth(90);
    motivo->addWidget(edtMotivo);
    btnMotivo = new QToolButton(Conteudo);
    btnMotivo->setObjectName(QStringLiteral("btnMotivo"));
    btnMotivo->setText(QStringLiteral("..."));
    btnMotivo->setFocusPolicy(Qt::NoFocus);
    motivo->addWidget(btnMotivo);
    txtMotivo = new QLabel(QStringLiteral("-"), Conteudo);
    txtMotivo->setObjectName(QStringLiteral("txtMotivo"));
    motivo->addWidget(txtMotivo, 1);
    layout->addLayout(motivo);

    F_Mensagem = new TF_ImpressaoEtiquetasMensagem(this);
    // The statement is set once here. Each run of Executa only changes its ID_LOTE_ENTRADA
    // parameter.
    Q_Etiqueta.sql() = sqletiquetas::EtiquetaSegundaVia;
    // Leaving the field also checks the motive, so motivoValido_ follows the text even when the
    // operator tabs away without pressing Enter.
    ConectaSaida(edtMotivo, this, [this] { VerificaMotivo(); });
    ConectaProtegido(btnMotivo, &QToolButton::clicked, this, [this] { btnMotivoClick(); });
}

std::optional<QString> TF_Impressao2Via::Executa(const QVariant& idLoteEntrada)
{
    // Closing first lets the same dialog run again for another box, because the new parameter only
    // takes effect when the query is reopened.
    Q_Etiqueta.close();
    Q_Etiqueta.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(idLoteEntrada);
    Q_Etiqueta.open();
    // An unknown box and a box already shipped both give no row, so one message covers both cases
    // and no dialog is shown.
    if (Q_Etiqueta.isEmpty()) {
        F_Mensagem->Informa(tr("Número de Etiqueta inexistente ou já expedida!\rCaso a etiqueta for expedida, "
                               "utilize a reimpressão."));
        return std::nullopt;
    }
    SomOk();
    mostraCaixa();
    // A motive from an earlier box must not carry over, so the field, its description and the flag
    // are all reset before the dialog opens.
    edtMotivo->clear();
    txtMotivo->setText(QStringLiteral("-"));
    motivoValido_ = false;
    edtMotivo->setFocus();
    // Acceptance alone is not enough: motivoValido_ must also be true, and only a successful
    // VerificaMotivo sets it.
    if (Interacao::atual().exibe(*this) != QDialog::Accepted || !motivoValido_)
        return std::nullopt;
    // The text is trimmed the same way VerificaMotivo trimmed it before the lookup, so " 12 "
    // comes back as "12".
    return edtMotivo->text().trimmed();
}

void TF_Impressao2Via::mostraCaixa()
{
    // Each value is read from the query's current row.
    const auto campo = [this](const char* nome) { return Q_Etiqueta.valorAtual(QLatin1String(nome)); };
    // One mask with three decimals serves the gross, tare and net weights.
    const QString peso = QStringLiteral("##,###,##0.000");
    lblProduto->setText(campo("DESCRICAO_PRODUTO").toString());
    lblLote->setText(campo("NUMERO_LOTE").toString());
    lblQuantidade->setText(FormataMascara(campo("QUANTIDADE"), QStringLiteral("##,###,##0")));
    lblPesoBruto->setText(FormataMascara(campo("PESO_BRUTO"), peso));
    lblTara->setText(FormataMascara(campo("TARA_TOTAL"), peso));
    lblPesoLiquido->setText(FormataMascara(campo("PESO_LIQUIDO"), peso));
    lblUsuario->setText(campo("USUARIO_CRIACAO").toString());
    lblDataProducao->setText(FormataMascara(campo("DATA_PRODUCAO"), QStringLiteral("dd/mm/yyyy")));
    lblNumeroCaixa->setText(campo("NUMERO_CAIXA").toString());
}

bool TF_Impressao2Via::VerificaMotivo()
{
    const QString codigo = edtMotivo->text().trimmed();
    // The flag is cleared first, so every early return below leaves the motive invalid.
    motivoValido_ = false;
    // A blank code or "0" means no motive. The field is emptied without a message, so leaving an
    // empty field does not stop the operator.
    if (codigo.isEmpty() || codigo == QLatin1String("0")) {
        txtMotivo->setText(QStringLiteral("-"));
        edtMotivo->clear();
        return false;
    }
    // The motive's code is a number: anything else names no motive.
    bool numero = true;
    // Only ASCII digits count. isDigit also accepts digits of other scripts, so a code like "12a"
    // or one in other digits skips the lookup and gets the not-found message.
    for (const QChar c : codigo)
        numero = numero && c.isDigit() && c.unicode() < 128;
    // A null result means no motive row has that ID_MOTIVO_SEGUNDA_VIA.
    const QVariant descricao =
        numero ? BuscaValor(QStringLiteral("TALVO_PCP.MOTIVO_SEGUNDA_VIA"), QStringLiteral("DESCRICAO"),
                            QStringLiteral("ID_MOTIVO_SEGUNDA_VIA"), QString(), codigo)
               : QVariant();
    if (descricao.isNull()) {
        F_Mensagem->Informa(tr("Motivo Impressão 2ª Via não Localizado!"));
        // Unlike the blank case, the typed code stays in the field so the operator can correct it.
        txtMotivo->setText(QStringLiteral("-"));
        return false;
    }
    txtMotivo->setText(descricao.toString());
    motivoValido_ = true;
    return true;
}

void TF_Impressao2Via::btnMotivoClick()
{
    edtMotivo->setFocus();
    TF_PesquisaGlobal pesquisa(this);
    const QVariant codigo = pesquisa.Open(sqletiquetas::BuscaMotivo.join(QLatin1Char('\n')), 1,
                                          QStringLiteral("Descrição"), pgStyle::pgWordSearch, 1, 2);
    // A null result means the search was closed without a pick, and the field keeps what it had.
    if (codigo.isNull())
        return;
    edtMotivo->setText(TextoParaServidor(codigo));
    // The picked code is checked exactly like a typed one, which fills txtMotivo and sets the
    // flag.
    VerificaMotivo();
}

void TF_Impressao2Via::SpeedButton2Click()
{
    const QString codigo = edtMotivo->text().trimmed();
    if (codigo.isEmpty() || codigo == QLatin1String("0")) {
        // VerificaMotivo runs first so the description and the flag are reset before the mandatory
        // message. The dialog stays open.
        VerificaMotivo();
        F_Mensagem->Informa(tr("É obrigatório informar o motivo da 2ª Via da Etiqueta!"));
        return;
    }
    // VerificaMotivo has already shown its message for an unknown code, so this branch only keeps
    // the dialog open.
    if (!VerificaMotivo())
        return;
    // This is the only path that reaches the base class's acceptance.
    TFilter5::SpeedButton2Click();
}

bool TF_Impressao2Via::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtMotivo && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Enter in the motive field is consumed here. It checks the motive and goes no further
        // into the form's own key handling.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ExecutaProtegido([this] { VerificaMotivo(); });
            return true;
        }
    }
    return TFilter5::eventFilter(watched, event);
}

void TF_Impressao2Via::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3) {
        // F3 works from anywhere in the dialog. It goes through click() so it runs the same
        // protected handler as the button.
        btnMotivo->click();
        return;
    }
    TFilter5::keyPressEvent(event);
}

} // namespace talvo
