#include "Demonstracao.h"

#include "ConsultaHost.h"
#include "RoteiroTelas.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTextStream>
#include <QToolButton>

#include <cstdio>
#include <memory>
#include <vector>

namespace talvo::host {

namespace {

void imprime(const QString& texto)
{
    std::fputs(texto.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int DemonstraPesagem(PGconn* conn, const std::function<void()>& abreTela)
{
    // The demo plant's deboning line, O.P. 1001, product 1001.
    roteiro::OrdemRoteiro pesagem{1, QDate(), 1001, QStringLiteral("1001")};
    const QByteArray linha = QByteArray::number(pesagem.linha), op = QByteArray::number(pesagem.op);
    const Linhas ordem = Consulta(conn,
                                  "SELECT o.id_ordem_producao, pr.codigo_produto || ' - ' || pr.descricao,"
                                  "       l.id_linha_producao || ' - ' || l.descricao,"
                                  "       COALESCE((SELECT max(p.numero) FROM talvo_pec.pesagem_desossa p"
                                  "                  WHERE p.id_ordem_producao = o.id_ordem_producao), 0),"
                                  "       to_char(t.data_programacao, 'YYYY-MM-DD')"
                                  "  FROM talvo_pcp.ordem_producao o"
                                  "  JOIN talvo_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp"
                                  "  JOIN talvo_pcp.linha_producao l ON l.id_linha_producao = t.id_linha_producao"
                                  "  JOIN talvo_ven.produto pr ON pr.sequencial_produto = o.sequencial_produto"
                                  " WHERE o.id_tabela_pcp = $1::numeric AND t.id_linha_producao = $2::numeric"
                                  "   AND pr.codigo_produto = $3"
                                  " ORDER BY o.id_ordem_producao LIMIT 1",
                                  {op, linha, pesagem.produto.toUtf8()});
    if (ordem.empty()) {
        imprime(QStringLiteral("A O.P. %1 do produto %2 não está na linha %3 do banco.")
                    .arg(pesagem.op)
                    .arg(pesagem.produto)
                    .arg(pesagem.linha));
        return 1;
    }
    const QStringList& o = ordem.front();
    // The order's own day: a demo plant made on another day still has its orders.
    pesagem.data = QDate::fromString(o[4], Qt::ISODate);
    imprime(QStringLiteral("Linha de produção: %1").arg(o[2]));
    imprime(QStringLiteral("O.P. %1 (ordem %2) de %3, produto %4; %5 pesagens antes desta")
                .arg(pesagem.op)
                .arg(o[0], pesagem.data.toString(QStringLiteral("dd/MM/yyyy")), o[1], o[3]));

    using namespace roteiro;
    QString portaEtiqueta;
    QWidget* tela = nullptr;
    Roteiro r(60000);
    AbrePesagem(r, pesagem, tela);
    // The scale's next piece, after it has shown an empty scale; automatic weighing confirms it by itself.
    r.passo(QStringLiteral("peso da balança"), [&] {
        return Controle<QToolButton>(tela, QStringLiteral("B_Confirma"))->isEnabled() ||
               Controle<QLabel>(tela, QStringLiteral("Label28"))->isVisible();
    });
    r.acao(QStringLiteral("F5"), [&] {
        imprime(QStringLiteral("Peso tomado da balança: %1 kg")
                    .arg(Controle<QLineEdit>(tela, QStringLiteral("Edit2"))->text()));
        if (!Controle<QLabel>(tela, QStringLiteral("Label28"))->isVisible())
            Tecla(tela, Qt::Key_F5);
    });
    r.passo(QStringLiteral("Peso Confirmado!"),
            [&] { return Controle<QLabel>(tela, QStringLiteral("Label28"))->isVisible(); });
    r.acao(QStringLiteral("porta da etiqueta"), [&] {
        QWidget* impressora = Controle<QWidget>(tela, QStringLiteral("F_PesagemQuarteioImpressora"));
        portaEtiqueta = Controle<QComboBox>(impressora, QStringLiteral("ComboBox1"))->currentText();
    });
    FechaTelas(r, tela);

    const bool jogou = r.executa(abreTela);
    for (const QString& m : r.mensagens())
        imprime(QStringLiteral("Mensagem: %1").arg(m));
    if (!jogou) {
        imprime(QStringLiteral("A demonstração parou: %1").arg(r.falha()));
        return 1;
    }

    const Linhas pesagens = Consulta(
        conn,
        "SELECT numero, to_char(peso, 'FM999990.000'), forma_entrada, usuario, nome_terminal,"
        "       to_char(data_movimento, 'DD/MM/YYYY HH24:MI:SS')"
        "  FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = $1::numeric AND numero > $2::numeric ORDER BY numero",
        {o[0].toUtf8(), o[3].toUtf8()});
    imprime(QStringLiteral("Pesagens gravadas em TALVO_PEC.PESAGEM_DESOSSA:"));
    for (const QStringList& p : pesagens)
        imprime(QStringLiteral("  nº %1  %2 kg  forma %3  usuário %4  terminal %5  %6").arg(p[0], p[1], p[2], p[3], p[4], p[5]));
    const Linhas situacao =
        Consulta(conn, "SELECT situacao FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = $1::numeric", {o[0].toUtf8()});
    imprime(QStringLiteral("Situação da ordem: %1").arg(situacao.empty() ? QString() : situacao.front().front()));

    QFile etiqueta(portaEtiqueta);
    if (!etiqueta.open(QIODevice::ReadOnly)) {
        imprime(QStringLiteral("Etiqueta: a porta \"%1\" não é um arquivo que se possa ler.").arg(portaEtiqueta));
        return 1;
    }
    imprime(QStringLiteral("Etiqueta em %1:").arg(portaEtiqueta));
    // The label printers' Windows-1252 reads as Latin-1 for every letter a label carries.
    for (const QString& l : QString::fromLatin1(etiqueta.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        imprime(QStringLiteral("  ") + l);
    return pesagens.empty() ? 1 : 0;
}

} // namespace talvo::host
