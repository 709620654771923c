#pragma once
// The weighing screen opened the way the operator opens it: logged in as the
// demo operator, over the production-entry list of line 1 with one of
// today's orders selected, on this test's terminal, with the scale simulator
// behind the terminal's network scale (and, when a test asks, behind its
// serial scale on a pseudo-terminal).

#include "DataAccessTest.h"
#include "Dialogos.h"
#include "GradeDados.h"
#include "PgTest.h"
#include "U_PesagemDesossa.h"
#include "U_PesagemDesossaDetalhe.h"
#include "U_PesagemQuarteioImpressora.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace talvo::test {

inline const char* const TerminalPesagem = "TERMPESAGEM";
// ms: the longest wait for something that must happen.
constexpr int Prazo = 5000;
// The character a simulator started with --request answers with one frame.
constexpr char PedidoQuadro = 'P';

// One talvo_scale_sim process, ended with its owner.
class SimuladorBalanca {
public:
    explicit SimuladorBalanca(const QStringList& argumentos)
    {
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start(QString::fromLocal8Bit(TALVO_SCALE_SIM), argumentos);
        if (!processo_.waitForStarted(Prazo))
            return;
        QDeadlineTimer prazo(Prazo);
        while (!processo_.canReadLine() && !prazo.hasExpired() &&
               processo_.waitForReadyRead(int(prazo.remainingTime()))) {
        }
        destino_ = QString::fromLocal8Bit(processo_.readLine()).trimmed();
    }
    ~SimuladorBalanca()
    {
        if (processo_.state() == QProcess::NotRunning)
            return;
        processo_.terminate();
        if (!processo_.waitForFinished(Prazo))
            processo_.kill();
    }
    // The first line the simulator printed: its TCP port or its pseudo-terminal; empty when it failed.
    const QString& destino() const { return destino_; }

private:
    QProcess processo_;
    QString destino_;
};

class TelaPesagemTest : public DataAccessTest {
protected:
    void SetUp() override { entraComoOperador(TerminalPesagem); }
    void TearDown() override
    {
        tela_.reset();
        lista_.reset();
        DataAccessTest::TearDown();
        serial_.reset();
        tcp_.reset();
    }

    // The simulator behind the terminal's network scale (item 1, the default)
    // with these options; abre() starts one with an empty scale when the test did not.
    void balancaTcp(const QStringList& opcoes = {})
    {
        tcp_.reset();
        tcp_ = std::make_unique<SimuladorBalanca>(QStringList{QStringLiteral("--tcp"), QStringLiteral("0")} + opcoes);
        const std::string porta = tcp_->destino().toStdString();
        ASSERT_FALSE(porta.empty()) << "scale simulator did not start";
        db().exec("UPDATE talvo_pcp.parametro_balanca_item SET ip = '127.0.0.1', ip_porta = " + porta +
                  " WHERE id_parametro_balanca_item = 1");
        db().exec("UPDATE talvo_pcp.parametro_balanca SET ip = '127.0.0.1', ip_porta = " + porta +
                  " WHERE id_parametro_balanca = 1");
    }
    // The network scale answering one frame of this script per request: see quadro().
    void balancaPorPedido(const QString& roteiro)
    {
        balancaTcp({QStringLiteral("--request"), QString::number(int(PedidoQuadro)), QStringLiteral("--script"),
                    roteiro});
    }
    // A simulator behind the terminal's serial scale (item 2) on a
    // pseudo-terminal, the item's port naming its link.
    void balancaSerial(const QStringList& opcoes)
    {
        ASSERT_TRUE(pastaPty_.isValid());
        const QString link = pastaPty_.filePath(QStringLiteral("balanca0"));
        serial_.reset();
        serial_ = std::make_unique<SimuladorBalanca>(QStringList{QStringLiteral("--pty"), link} + opcoes);
        ASSERT_FALSE(serial_->destino().isEmpty()) << "scale simulator did not start";
        db().exec("UPDATE talvo_pcp.parametro_balanca_item SET porta = '" + link.toStdString() +
                  "' WHERE id_parametro_balanca_item = 2");
    }

    // The production-entry list on a line with an order selected, then the weighing screen shown over it.
    TF_PesagemDesossaDetalhe& abre(qint64 linha = 1, qint64 ordem = 10011)
    {
        if (!tcp_)
            balancaTcp();
        tela_.reset();
        lista_ = std::make_unique<TF_PesagemDesossa>();
        lista_->show();
        QComboBox* combo = lista_->DBLookupComboBox2;
        const int i = combo->findData(linha);
        EXPECT_GE(i, 0) << "line " << linha << " not offered";
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        EXPECT_TRUE(lista_->cxGrid1->localiza(QStringLiteral("ID_ORDEM_PRODUCAO"), ordem)) << "order " << ordem;
        tela_ = std::make_unique<TF_PesagemDesossaDetalhe>(*lista_);
        tela_->show();
        tela_->impressora()->definePorta(arquivoEtiquetas());
        return *tela_;
    }

    // With balancaPorPedido: asks the scale for the next frame of its script
    // and waits until the screen has read it.
    bool quadro()
    {
        QSignalSpy lidos(&tela_->dispositivos(), &TDispositivosBalanca::leituraBalanca);
        QTcpSocket& socket = tela_->dispositivos().ssClientBalanca.socket();
        if (socket.state() != QAbstractSocket::ConnectedState)
            return false;
        socket.write(QByteArray(1, PedidoQuadro));
        socket.flush();
        return QTest::qWaitFor([&] { return !lidos.isEmpty(); }, Prazo);
    }
    // The operator clicks an entry form.
    void formaEntrada(int forma) { tela_->rbFormaEntrada[forma]->click(); }

    // The texts of the dialogs shown so far, message boxes by their text, others by their title.
    QStringList textosVistos() const
    {
        QStringList textos;
        for (const auto& v : dialogos.vistos)
            textos << (v.texto.isEmpty() ? v.titulo : v.texto);
        return textos;
    }

    void salva(const QString& nome)
    {
        const QString pasta = QStringLiteral(TALVO_SCREENSHOT_DIR);
        QDir().mkpath(pasta);
        tela_->showNormal();
        tela_->resize(1280, 800);
        // The picture shows the layout as the operator sees it, after the pending re-layouts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(tela_->grab().save(pasta + QLatin1Char('/') + nome)) << nome.toStdString();
    }
    std::string valor(const std::string& sql) const { return db().value(sql).value_or("<null>"); }

    // The file the screen's label port names.
    QString arquivoEtiquetas() const { return pastaEtiquetas_.filePath(QStringLiteral("etiquetas.prn")); }
    // What the last label output wrote: its bytes, and its lines (CR LF ended, Windows-1252).
    QByteArray bytesEtiquetas() const
    {
        QFile arquivo(arquivoEtiquetas());
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }
    QStringList linhasEtiquetas() const
    {
        QStringList linhas = QString::fromLatin1(bytesEtiquetas()).split(QStringLiteral("\r\n"));
        if (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        return linhas;
    }

    DialogosRoteirizados dialogos;
    std::unique_ptr<SimuladorBalanca> tcp_;
    std::unique_ptr<SimuladorBalanca> serial_;
    QTemporaryDir pastaPty_;
    QTemporaryDir pastaEtiquetas_;
    std::unique_ptr<TF_PesagemDesossa> lista_;
    std::unique_ptr<TF_PesagemDesossaDetalhe> tela_;
};

} // namespace talvo::test
