/*
 * Builds the label-reversal dialog and ties it to the weighing session. The operator picks reader
 * or manual entry. A code then arrives from the packet handler or from the label field, the
 * session looks it up and fills its reversal details, and mostra copies those details onto the
 * labels, with OK enabled by the session's verdict. Showing the dialog opens its own reader port
 * only when the terminal's reader type is "S", and closing it by any path closes that port again.
 * OK closes only when the session confirms; Cancel always tells the session to cancel.
 */
#include "U_PesagemDesossaDetalheEstorno.h"

#include "Apresentador.h"
#include "Portas.h"
#include "SessaoPesagem.h"
#include "TF_ConfiguraPorta.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvo {

TF_PesagemDesossaDetalheEstorno::TF_PesagemDesossaDetalheEstorno(TSessaoPesagem& sessao, QWidget* parent)
    : TFilter5(parent), sessao_(sessao)
{
    setObjectName(QStringLiteral("F_PesagemDesossaDetalheEstorno"));
    setWindowTitle(tr("Informe o Número da Etiqueta...."));
    ComPort3.setObjectName(QStringLiteral("ComPort3"));
    ComDataPacket1.setObjectName(QStringLiteral("ComDataPacket1"));
    SpeedButton2->setText(tr("<F5> &OK"));
    SpeedButton1->setText(tr("<F4> &Cancel"));
    SpeedButton3 = new QToolButton(ToolBar1);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(tr("<F8> Configurar"));
    ToolBar1->addWidget(SpeedButton3);
    // The configure button does nothing unless showEvent found a serial reader; F8 reaches the
    // same click through keyPressEvent.
    ConectaProtegido(SpeedButton3, &QToolButton::clicked, this, [this] {
        if (serial_)
            TF_ConfiguraPorta::Edita(ComPort3, this);
    });

    auto* layout = new QVBoxLayout(Conteudo);
    auto* forma = new QGroupBox(tr("Forma de Entrada"), Conteudo);
    auto* hForma = new QHBoxLayout(forma);
    chkLeitor = new QRadioButton(tr("Leitor"), forma);
    chkLeitor->setObjectName(QStringLiteral("chkLeitor"));
    chkLeitor->setChecked(true);
    chkManual = new QRadioButton(tr("Manual"), forma);
    chkManual->setObjectName(QStringLiteral("chkManual"));
    ComLed3 = new QLabel(forma);
    ComLed3->setObjectName(QStringLiteral("ComLed3"));
    ComLed3->setFixedSize(14, 14);
    hForma->addWidget(chkLeitor);
    hForma->addWidget(chkManual);
    hForma->addStretch();
    hForma->addWidget(ComLed3);
    layout->addWidget(forma);
    // Both entry choices send their focus events through this dialog's eventFilter.
    chkLeitor->installEventFilter(this);
    chkManual->installEventFilter(this);
    ConectaProtegido(chkLeitor, &QRadioButton::clicked, this, [this] { chkLeitorClick(); });
    ConectaProtegido(chkManual, &QRadioButton::clicked, this, [this] { chkManualClick(); });

    auto* entrada = new QFormLayout;
    edtEtiqueta = new QLineEdit(Conteudo);
    edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
    entrada->addRow(tr("Etiqueta"), edtEtiqueta);
    layout->addLayout(entrada);
    // Leaving the label field sends a typed code down the same path as a reader packet;
    // edtEtiquetaExit drops it when the field is read-only or blank.
    ConectaProtegido(edtEtiqueta, &QLineEdit::editingFinished, this, [this] { edtEtiquetaExit(); });

    auto* detalhes = new QGroupBox(tr("Detalhes da Etiqueta"), Conteudo);
    auto* grade = new QFormLayout(detalhes);
    const auto valor = [&](const char* nome, const QString& rotulo) {
        auto* l = new QLabel(detalhes);
        l->setObjectName(QLatin1String(nome));
        grade->addRow(rotulo, l);
        return l;
    };
    lblProduto = valor("lblProduto", tr("Produto"));
    lblLote = valor("lblLote", tr("Lote"));
    lblDataProducao = valor("lblDataProducao", tr("Data de Produção"));
    lblQuantidade = valor("lblQuantidade", tr("Quantidade"));
    lblNumeroSerie = valor("lblNumeroSerie", tr("Número de Série"));
    lblPesoBruto = valor("lblPesoBruto", tr("Peso Bruto"));
    lblTara = valor("lblTara", tr("Tara"));
    lblPesoLiquido = valor("lblPesoLiquido", tr("Peso Líquido"));
    lblUsuario = valor("lblUsuario", tr("Usuário"));
    lblEtiqueta = valor("lblEtiqueta", tr("Etiqueta"));
    layout->addWidget(detalhes);

    // Each complete packet from the dialog's reader port goes to the session lookup.
    ConectaProtegido(&ComDataPacket1, &TComDataPacket::packet, this,
                     [this](const QString& texto) { ComDataPacket1Packet(texto); });
}

TF_PesagemDesossaDetalheEstorno::~TF_PesagemDesossaDetalheEstorno()
{
    // Unlinks the packet handler from the port while both members still exist.
    ComDataPacket1.setComPort(nullptr);
}

void TF_PesagemDesossaDetalheEstorno::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    const TParametrizacaoPeriferico& p = sessao_.parametroPeriferico();
    // Only reader type "S" counts as serial here. Any other type leaves the port closed, disables
    // the reader choice and starts in manual entry.
    serial_ = p.TipoLeitor == QLatin1String("S");
    SpeedButton3->setVisible(serial_);
    if (serial_) {
        // Closes any earlier opening first, so the port reopens with the parameters current at
        // this showing.
        FechaPorta(&ComPort3);
        if (PortaSerialExiste(p.PortaComunicacaoLeitor))
            AbrePortaLeitor(ComPort3, ComDataPacket1, p);
        // The dialog's reader ends its codes with CR LF, whatever the terminal's says.
        ComDataPacket1.StopString = QByteArrayLiteral("\r\n");
        // Bytes already waiting in the port are dropped, so the first packet handled is a fresh
        // read.
        if (ComPort3.Connected())
            ComPort3.ClearBuffer(true, true);
    }
    // The LED follows the port's real connection, which can be off even for a serial reader when
    // its port does not exist.
    lampada();
    chkLeitor->setEnabled(serial_);
    if (serial_) {
        chkLeitor->setChecked(true);
        chkLeitorClick();
        chkLeitor->setFocus();
    } else {
        chkManual->setChecked(true);
        chkManualClick();
        edtEtiqueta->setFocus();
    }
}

void TF_PesagemDesossaDetalheEstorno::lampada()
{
    ComLed3->setStyleSheet(ComPort3.Connected() ? QStringLiteral("background: rgb(0,192,0); border-radius: 7px;")
                                                : QStringLiteral("background: rgb(192,0,0); border-radius: 7px;"));
}

void TF_PesagemDesossaDetalheEstorno::chkLeitorClick()
{
    // In reader mode the field is read-only and greyed, so codes come only from the port.
    edtEtiqueta->setReadOnly(true);
    edtEtiqueta->setStyleSheet(QStringLiteral("background: palette(button);"));
    // Each mode switch resets the session's reversal, dropping any label already found; mostra
    // then repaints the empty details.
    sessao_.AbreEstorno();
    mostra();
}

void TF_PesagemDesossaDetalheEstorno::chkManualClick()
{
    edtEtiqueta->setReadOnly(false);
    edtEtiqueta->setStyleSheet(QStringLiteral("background: white;"));
    sessao_.AbreEstorno();
    mostra();
}

void TF_PesagemDesossaDetalheEstorno::edtEtiquetaExit()
{
    if (!edtEtiqueta->isReadOnly() && !edtEtiqueta->text().trimmed().isEmpty())
        ComDataPacket1Packet(edtEtiqueta->text());
}

void TF_PesagemDesossaDetalheEstorno::ComDataPacket1Packet(const QString& texto)
{
    {
        // The scoped TRepousoLeitor lives only around the lookup; the inner braces end it before
        // mostra runs.
        const TRepousoLeitor repouso(ComPort3, ComDataPacket1);
        sessao_.LocalizaEtiquetaEstorno(texto);
    }
    mostra();
}

void TF_PesagemDesossaDetalheEstorno::mostra()
{
    const TDetalhesEstorno& d = sessao_.estorno();
    lblProduto->setText(d.produto);
    lblLote->setText(d.lote);
    lblDataProducao->setText(d.dataProducao);
    lblQuantidade->setText(d.quantidade);
    lblNumeroSerie->setText(d.numeroSerie);
    lblPesoBruto->setText(d.pesoBruto);
    lblTara->setText(d.tara);
    lblPesoLiquido->setText(d.pesoLiquido);
    lblUsuario->setText(d.usuario);
    lblEtiqueta->setText(d.etiqueta);
    // The entry field is emptied after every display, so a typed code is not sent again on the
    // next exit.
    edtEtiqueta->clear();
    // OK follows the session's okHabilitado, and SpeedButton2Click checks it again, so F5 does
    // nothing while it is off.
    SpeedButton2->setEnabled(d.okHabilitado);
}

void TF_PesagemDesossaDetalheEstorno::SpeedButton2Click()
{
    if (!SpeedButton2->isEnabled())
        return;
    // A refused confirmation keeps the dialog open and repaints whatever the session now reports.
    if (sessao_.ConfirmaEstorno())
        accept();
    else
        mostra();
}

void TF_PesagemDesossaDetalheEstorno::SpeedButton1Click()
{
    sessao_.CancelaEstorno();
    reject();
}

void TF_PesagemDesossaDetalheEstorno::done(int resultado)
{
    // However it closes, the dialog's port lets the device go, its settings kept in PORT.INI.
    FechaPorta(&ComPort3);
    // Repaints the LED from the port's state after the close.
    lampada();
    TFilter5::done(resultado);
}

bool TF_PesagemDesossaDetalheEstorno::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == chkLeitor || watched == chkManual) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        static_cast<QWidget*>(watched)->setStyleSheet(event->type() == QEvent::FocusIn ? QStringLiteral("color: red;")
                                                                                        : QStringLiteral("color: black;"));
    return TFilter5::eventFilter(watched, event);
}

void TF_PesagemDesossaDetalheEstorno::keyPressEvent(QKeyEvent* event)
{
    // F5, F4 and F8 press their buttons, so keys and clicks share one path, enabled checks
    // included; other keys go to the base dialog.
    switch (event->key()) {
    case Qt::Key_F5: SpeedButton2->click(); return;
    case Qt::Key_F4: SpeedButton1->click(); return;
    case Qt::Key_F8: SpeedButton3->click(); return;
    default: TFilter5::keyPressEvent(event);
    }
}

} // namespace talvo
