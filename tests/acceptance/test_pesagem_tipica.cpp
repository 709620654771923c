// A typical weighing from end to end, without the host: the library loaded
// with dlopen and handed a real libpq handle through DBSync, its screens
// driven as the operator drives them — line and order on the production-entry
// list, "I&niciar", the product, the scale's frames over TCP, F5 — down to
// the rows recorded, the order marked in progress, the label on the label
// port, the scale's interlock and a refused weight; then LibExit.

#include "FramesBalanca.h"
#include "PgTest.h"
#include "QtPrint.h"
#include "RoteiroTelas.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QToolButton>

namespace talvo::test {
namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using ExFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

const char* const Terminal = "TERMTIPICO";
constexpr qint64 Ordem = 10011;  // O.P. 1001 of line 1: product 1001, 40 to 120 kg a piece

class PesagemTipica : public PlantTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        ASSERT_TRUE(QDir::setCurrent(pasta.path()));
        // The terminal's label printer port: a file of this folder.
        QFile portas(pasta.filePath(QStringLiteral("PORT.INI")));
        ASSERT_TRUE(portas.open(QIODevice::WriteOnly));
        portas.write("[F_PesagemQuarteioImpressora]\r\nPORT=" + etiquetas().toUtf8() + "\r\n");
        portas.close();

        // The terminal's network scale is this test.
        ASSERT_TRUE(balanca.listen(QHostAddress::LocalHost));
        const std::string porta = std::to_string(balanca.serverPort());
        qputenv("ClientName", Terminal);
        db().exec(std::string("UPDATE talvo_pcp.parametro_balanca SET estacao = '") + Terminal + "', ip = '127.0.0.1',"
                  " ip_porta = " + porta + " WHERE id_parametro_balanca = 1");
        db().exec("UPDATE talvo_pcp.parametro_balanca_item SET ip = '127.0.0.1', ip_porta = " + porta +
                  " WHERE id_parametro_balanca_item = 1");

        biblioteca = dlopen(TALVO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(biblioteca, nullptr) << dlerror();
        dbSync = reinterpret_cast<DBSyncFn>(dlsym(biblioteca, "DBSync"));
        abre = reinterpret_cast<ExFn>(dlsym(biblioteca, "Ex_F_PesagemDesossa"));
        libExit = reinterpret_cast<LibExitFn>(dlsym(biblioteca, "LibExit"));
        ASSERT_TRUE(dbSync && abre && libExit);
        host = std::make_unique<PgConnection>(plant().tcpConninfo("OPERADOR", demoPassword()));
    }
    void TearDown() override
    {
        QDir::setCurrent(anterior);
    }

    QString etiquetas() const { return pasta.filePath(QStringLiteral("etiquetas.prn")); }

    // One frame of the scale, then a wait until the screen shows its gross
    // weight: frames written at once may reach the terminal as one read.
    void quadro(roteiro::Roteiro& r, double peso, bool estavel)
    {
        const QString bruto = QString::number(peso, 'f', 3);
        r.acao("quadro " + bruto, [this, peso, estavel] {
            if (!cliente)
                throw std::runtime_error("o terminal não se ligou à balança");
            cliente->write(MontaFrame(LayoutFrame{}, peso, estavel));
            cliente->flush();
        });
        r.passo("bruto " + bruto, [bruto] {
            return roteiro::Controle<QLabel>(roteiro::Janela(QStringLiteral("F_PesagemDesossaDetalhe")),
                                             QStringLiteral("Label8"))
                       ->text() == bruto;
        });
    }
    std::string valor(const std::string& sql) const { return db().value(sql).value_or("<null>"); }
    std::vector<std::string> pesagensNovas() const
    {
        return db().exec("SELECT numero || ':' || to_char(peso, 'FM990.000') || ':' || forma_entrada || ':' ||"
                         " nome_terminal FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = " +
                         std::to_string(Ordem) + " AND numero > 5 ORDER BY numero")
            .column(0);
    }

    const QString anterior = QDir::currentPath();
    QTemporaryDir pasta;
    QTcpServer balanca;
    QTcpSocket* cliente = nullptr;
    void* biblioteca = nullptr;
    DBSyncFn dbSync = nullptr;
    ExFn abre = nullptr;
    LibExitFn libExit = nullptr;
    std::unique_ptr<PgConnection> host;
};

TEST_F(PesagemTipica, FromDBSyncToLibExit)
{
    using namespace roteiro;
    dbSync(nullptr, host->handle(), nullptr);

    QWidget* tela = nullptr;
    const auto botao = [&](const char* nome) { return Controle<QToolButton>(tela, QLatin1String(nome)); };
    std::string contasDepoisDaPesagem;
    roteiro::Roteiro r;
    // 1-3. Line, order, "I&niciar", the weighing screen; the product opens the weighing.
    AbrePesagem(r, {1, QDate(), 1001, QStringLiteral("1001")}, tela);
    // 2. Connected to the scale. The operator confirms with F5.
    r.passo("balança ligada", [&] {
        if (!cliente && balanca.hasPendingConnections())
            cliente = balanca.nextPendingConnection();
        return cliente != nullptr;
    });
    r.acao("sem pesagem automática", [&] { Controle<QCheckBox>(tela, QStringLiteral("CheckBox1"))->setChecked(false); });
    // 4-5. The piece settles after an empty scale: 48.5 kg gross, 45.2 net of the trolley.
    quadro(r, 0.4, false);
    quadro(r, 47.8, false);
    quadro(r, 48.5, true);
    r.passo("peso tomado", [&] { return botao("B_Confirma")->isEnabled(); });
    r.acao("F5", [&] {
        EXPECT_EQ(Controle<QLineEdit>(tela, QStringLiteral("Edit2"))->text(), QStringLiteral("45.200"));
        Tecla(tela, Qt::Key_F5);
    });
    // 6-8. Recorded, labelled, and the screen ready for the next piece.
    r.passo("Peso Confirmado!", [&] { return Controle<QLabel>(tela, QStringLiteral("Label28"))->isVisible(); });
    r.acao("contas", [&] { contasDepoisDaPesagem = valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto"); });
    // The piece stays on the scale: stable readings, no empty scale in between.
    quadro(r, 48.6, true);
    r.acao("F5 sem volta a zero", [&] {
        EXPECT_FALSE(botao("B_Confirma")->isEnabled()) << "no weight without a return to zero";
        Tecla(tela, Qt::Key_F5);
    });
    // A piece above the order's maximum: the scale empties, 130 kg settles, F5 is refused.
    r.acao("nada gravado", [&] { EXPECT_EQ(pesagensNovas().size(), 1u) << "the second F5 recorded nothing"; });
    quadro(r, 0.4, false);
    quadro(r, 129.5, false);
    quadro(r, 130, true);
    r.passo("peso pesado tomado", [&] { return botao("B_Confirma")->isEnabled(); });
    r.acao("F5 recusado", [&] { Tecla(tela, Qt::Key_F5); });
    r.passo("recusa respondida", [&] { return !r.mensagens().isEmpty(); });
    FechaTelas(r, tela);

    ASSERT_TRUE(r.executa([&] { abre(nullptr, 0); })) << r.falha().toStdString();

    EXPECT_EQ(pesagensNovas(), std::vector<std::string>{std::string("6:45.200:B:") + Terminal});
    EXPECT_EQ(valor("SELECT situacao FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = 10011"), "P");
    ASSERT_EQ(r.mensagens().size(), 1) << r.mensagens().join(" | ").toStdString();
    EXPECT_TRUE(r.mensagens().first().contains(QStringLiteral("acima do peso máximo"))) << r.mensagens().first().toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto"), contasDepoisDaPesagem)
        << "the refused weight moved no stock";

    // The line's box label of piece 6 on the label port.
    QFile arquivo(etiquetas());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(arquivo.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(linhas.contains(QStringLiteral("^FO30,135^A0N,30,30^FDLinha: Desossa Bovinos  OP: 1001  Peça: 0006^FS")))
        << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("^FO30,180^A0N,56,56^FDPeso líquido: 45,200 kg^FS")));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    libExit();
    EXPECT_EQ(PQstatus(host->handle()), CONNECTION_OK) << "the host's handle stays the host's";
}

} // namespace
} // namespace talvo::test
