/*
 * Runs the demonstration scenarios end to end. Each scenario first queries what it will work on,
 * such as a stock box or a labelled hindquarter, and then hands over to joga. joga finds the
 * order, queues the opening steps, the scenario's steps and the closing steps on a Roteiro, and
 * plays them while abreTela opens the screen. Afterwards it reads back only the weighings numbered
 * above the order's previous maximum, the order's state and the label file. DemonstraPesagem
 * chooses scenarios by name and keeps the first nonzero result.
 */
#include "Demonstracao.h"

#include "ConsultaHost.h"
#include "RoteiroTelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTextStream>
#include <QToolButton>

#include <cstdio>
#include <memory>
#include <vector>

namespace talvo::host {

namespace {

void imprime(const QString& texto)
{
    // Each line is flushed at once, so it appears before the next screen step runs.
    std::fputs(texto.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

using namespace roteiro;

// The weighing's steps once the screen is open: they end once it was recorded.
using PassosPesagem = std::function<void(Roteiro&, QWidget*&)>;

// Plays one weighing of the order through the screens and prints the order,
// the rows recorded and the label; 0 when a weighing was recorded and its
// label printed.
int joga(PGconn* conn, const std::function<void()>& abreTela, OrdemRoteiro pesagem, bool abrePesagem,
         const PassosPesagem& passos)
{
    // Numbers travel as text parameters; the SQL casts them back with ::numeric.
    const QByteArray linha = QByteArray::number(pesagem.linha), op = QByteArray::number(pesagem.op);
    // Column 3 is the highest weighing number already recorded for the order, or 0 when there is
    // none. Column 4 is the production day as YYYY-MM-DD, ready for QDate::fromString. When
    // several orders match, ORDER BY with LIMIT 1 takes the lowest order id.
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
    // With no matching order nothing is played and the scenario returns 1.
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

    QString portaEtiqueta;
    QWidget* tela = nullptr;
    // Each step gets 60 s before the roteiro gives up on it, against the 15 s default.
    Roteiro r(60000);
    // With abrePesagem true, typing the product and F1 follow reaching the weighing screen.
    // Otherwise the screen is only reached, and passos chooses its own entry form.
    if (abrePesagem)
        AbrePesagem(r, pesagem, tela);
    else
        AbreTelaPesagem(r, pesagem, tela);
    // tela is still null while the steps are queued. The "tela de pesagem" step fills it in, and
    // later steps read it through the same reference.
    passos(r, tela);
    // The port is read while the weighing screen is still open, because the printer control is one
    // of its children. Its text is later opened as a file path.
    r.acao(QStringLiteral("porta da etiqueta"), [&] {
        QWidget* impressora = Controle<QWidget>(tela, QStringLiteral("F_PesagemQuarteioImpressora"));
        portaEtiqueta = Controle<QComboBox>(impressora, QStringLiteral("ComboBox1"))->currentText();
    });
    // Leaving both screens is queued last, so the call that opened them can return.
    FechaTelas(r, tela);

    // Only now are the steps played. executa runs abreTela and polls the steps until all have
    // passed, or one has thrown or run out of time.
    const bool jogou = r.executa(abreTela);
    // Answered dialogs are printed even when the run failed.
    for (const QString& m : r.mensagens())
        imprime(QStringLiteral("Mensagem: %1").arg(m));
    if (!jogou) {
        imprime(QStringLiteral("A demonstração parou: %1").arg(r.falha()));
        return 1;
    }

    // Only rows numbered above the earlier maximum o[3] are read: with 3 earlier weighings, rows 4
    // and up. An empty label column leaves out the "etiqueta" part of the line.
    const Linhas pesagens = Consulta(
        conn,
        "SELECT numero, to_char(peso, 'FM999990.000'), forma_entrada, usuario, nome_terminal,"
        "       to_char(data_movimento, 'DD/MM/YYYY HH24:MI:SS'), coalesce(etiqueta_rastreabilidade, '')"
        "  FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = $1::numeric AND numero > $2::numeric ORDER BY numero",
        {o[0].toUtf8(), o[3].toUtf8()});
    imprime(QStringLiteral("Pesagens gravadas em TALVO_PEC.PESAGEM_DESOSSA:"));
    for (const QStringList& p : pesagens)
        imprime(QStringLiteral("  nº %1  %2 kg  forma %3  usuário %4  terminal %5  %6%7")
                    .arg(p[0], p[1], p[2], p[3], p[4], p[5],
                         p[6].isEmpty() ? QString() : QStringLiteral("  etiqueta %1").arg(p[6])));
    const Linhas situacao =
        Consulta(conn, "SELECT situacao FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = $1::numeric", {o[0].toUtf8()});
    // The state is printed as empty when the order row is not found.
    imprime(QStringLiteral("Situação da ordem: %1").arg(situacao.empty() ? QString() : situacao.front().front()));

    QFile etiqueta(portaEtiqueta);
    // A port that is not a readable file ends the scenario with 1, even after a recorded weighing.
    if (!etiqueta.open(QIODevice::ReadOnly)) {
        imprime(QStringLiteral("Etiqueta: a porta \"%1\" não é um arquivo que se possa ler.").arg(portaEtiqueta));
        return 1;
    }
    imprime(QStringLiteral("Etiqueta em %1:").arg(portaEtiqueta));
    // The label printers' Windows-1252 reads as Latin-1 for every letter a label carries.
    for (const QString& l : QString::fromLatin1(etiqueta.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        imprime(QStringLiteral("  ") + l);
    // A label read back with no new weighing row still returns 1.
    return pesagens.empty() ? 1 : 0;
}

// The scale's next piece, after it has shown an empty scale: automatic
// weighing confirms it by itself, otherwise F5.
void ConfirmaPesoDaBalanca(Roteiro& r, QWidget*& tela)
{
    // Passes once the confirm button is enabled, or once Label28 is already showing because
    // automatic weighing confirmed the piece itself.
    r.passo(QStringLiteral("peso da balança"), [&tela] {
        return Controle<QToolButton>(tela, QStringLiteral("B_Confirma"))->isEnabled() ||
               Controle<QLabel>(tela, QStringLiteral("Label28"))->isVisible();
    });
    r.acao(QStringLiteral("F5"), [&tela] {
        // Automatic weighing may have recorded it already.
        if (Controle<QLabel>(tela, QStringLiteral("Label28"))->isVisible())
            return;
        // Edit2 holds the scale reading that F5 confirms.
        imprime(QStringLiteral("Peso tomado da balança: %1 kg").arg(Controle<QLineEdit>(tela, QStringLiteral("Edit2"))->text()));
        Tecla(tela, Qt::Key_F5);
    });
    // Whichever path confirmed the weight, the step ends when Label28 shows.
    r.passo(QStringLiteral("Peso Confirmado!"), [&tela] { return Controle<QLabel>(tela, QStringLiteral("Label28"))->isVisible(); });
}

// The deboning line, O.P. 1001, product 1001: the scale's next piece.
int demonstraBalanca(PGconn* conn, const std::function<void()>& abreTela)
{
    imprime(QStringLiteral("== Pesagem na balança =="));
    return joga(conn, abreTela, {1, QDate(), 1001, QStringLiteral("1001")}, true, ConfirmaPesoDaBalanca);
}

// The deboning line, the EU O.P. 1002, in "Leitor e Balança": a hindquarter's
// traceability label typed by the keyboard reader opens the weighing, the
// scale's next piece records it with its slaughter record and side, its
// quarter box leaves the stock and the record marks the piece read.
int demonstraRastreabilidade(PGconn* conn, const std::function<void()>& abreTela)
{
    imprime(QStringLiteral("== Etiqueta de rastreabilidade no leitor e balança =="));
    // Takes the first box of product 1001 whose number starts with R, that is neither cancelled
    // nor shipped, and that has an unreversed quarter record. Its slaughter record is kept so the
    // pieces read can be shown afterwards.
    const Linhas pecas = Consulta(conn,
                                  "SELECT le.numero_caixa, q.id_registro_abate"
                                  "  FROM talvo_pcp.lote_entrada le"
                                  "  JOIN talvo_pcp.quarteio q ON q.id_lote_entrada = le.id_lote_entrada AND q.data_estorno IS NULL"
                                  "  JOIN talvo_ven.produto pr ON pr.sequencial_produto = le.sequencial_produto"
                                  " WHERE pr.codigo_produto = '1001' AND le.numero_caixa LIKE 'R%'"
                                  "   AND nvl(le.cancelado, 0) = 0 AND nvl(le.expedido, 0) = 0"
                                  " ORDER BY le.id_lote_entrada LIMIT 1",
                                  {});
    if (pecas.empty()) {
        imprime(QStringLiteral("Nenhum traseiro com etiqueta de rastreabilidade em estoque: recrie a planta de demonstração (--reset)."));
        return 1;
    }
    const QString etiqueta = pecas.front()[0];
    const QByteArray registro = pecas.front()[1].toUtf8();
    imprime(QStringLiteral("Etiqueta %1 (registro de abate %2)").arg(etiqueta, pecas.front()[1]));
    const int resultado =
        joga(conn, abreTela, {1, QDate(), 1002, QStringLiteral("1001")}, false, [etiqueta](Roteiro& r, QWidget*& tela) {
            r.acao(QStringLiteral("Leitor e Balança"), [&tela] {
                // Each control is clicked only while unchecked, since clicking a checked CheckBox2
                // would clear it.
                if (auto* forma = Controle<QRadioButton>(tela, QStringLiteral("rbFormaEntrada3")); !forma->isChecked())
                    forma->click();
                if (auto* manual = Controle<QCheckBox>(tela, QStringLiteral("CheckBox2")); !manual->isChecked())
                    manual->click();
            });
            // The label is typed only once Edit6 accepts input under the reader form.
            r.passo(QStringLiteral("entrada da etiqueta"),
                    [&tela] { return Controle<QLineEdit>(tela, QStringLiteral("Edit6"))->isEnabled(); });
            r.acao(QStringLiteral("etiqueta lida"), [&tela, etiqueta] { Digita(tela, QStringLiteral("Edit6"), etiqueta); });
            // After the label is read, the scale's piece is confirmed as in the scale scenario.
            ConfirmaPesoDaBalanca(r, tela);
        });
    // concat_ws skips the NULLs the CASEs produce, so a record with only a2 and b2 set prints "A2
    // B2".
    const Linhas pecasLidas = Consulta(conn,
                                       "SELECT concat_ws(' ', CASE WHEN a1 = 1 THEN 'A1' END, CASE WHEN a2 = 1 THEN 'A2' END,"
                                       "                 CASE WHEN a3 = 1 THEN 'A3' END, CASE WHEN b1 = 1 THEN 'B1' END,"
                                       "                 CASE WHEN b2 = 1 THEN 'B2' END, CASE WHEN b3 = 1 THEN 'B3' END)"
                                       "  FROM talvo_pec.registro_abate WHERE id_registro_abate = $1::numeric",
                                       {registro});
    imprime(QStringLiteral("Peças lidas do registro de abate: %1").arg(pecasLidas.empty() ? QString() : pecasLidas.front().front()));
    // The pieces are printed whatever joga returned, and joga's result is what the scenario
    // returns.
    return resultado;
}

// The industrialised-products line, O.P. 2001, in "Leitor": a trimmings box
// of product 4001 in stock read by the keyboard reader (its code typed into
// the label entry and Enter) is recorded with the label's weight.
int demonstraLeitor(PGconn* conn, const std::function<void()>& abreTela)
{
    imprime(QStringLiteral("== Etiqueta de caixa no leitor =="));
    // Takes the first box of product 4001 in warehouse 1 that is not cancelled, shipped or
    // blocked, not on a hook or an order lot, still within its validity date, and never referred
    // to by a pesagem_desossa row.
    const Linhas caixas = Consulta(conn,
                                   "SELECT le.numero_caixa, to_char(le.peso, 'FM999990.000')"
                                   "  FROM talvo_pcp.lote_entrada le"
                                   "  JOIN talvo_ven.produto pr ON pr.sequencial_produto = le.sequencial_produto"
                                   "  JOIN talvo_mat.almoxarifado a ON a.codigo_almoxarifado = le.codigo_almoxarifado"
                                   " WHERE pr.codigo_produto = '4001' AND le.codigo_almoxarifado = 1"
                                   "   AND nvl(le.cancelado, 0) = 0 AND nvl(le.expedido, 0) = 0 AND nvl(le.bloqueado, 0) = 0"
                                   "   AND le.id_gancheira IS NULL AND le.id_item_pedido_lote IS NULL"
                                   "   AND le.data_validade >= trunc(localtimestamp)"
                                   "   AND NOT EXISTS (SELECT 1 FROM talvo_pec.pesagem_desossa p"
                                   "                    WHERE p.id_lote_entrada = le.id_lote_entrada)"
                                   " ORDER BY le.id_lote_entrada LIMIT 1",
                                   {});
    if (caixas.empty()) {
        imprime(QStringLiteral("Nenhuma caixa do produto 4001 em estoque: recrie a planta de demonstração (--reset)."));
        return 1;
    }
    const QString caixa = caixas.front()[0];
    imprime(QStringLiteral("Caixa %1 (%2 kg na etiqueta)").arg(caixa, caixas.front()[1]));
    return joga(conn, abreTela, {2, QDate(), 2001, QStringLiteral("4001")}, false, [caixa](Roteiro& r, QWidget*& tela) {
        // The weighings grid of the order: one more row once the box is recorded
        // (the weight panel, with "Peso Confirmado!", is hidden in "Leitor").
        const auto linhas = [&tela] {
            return Controle<QWidget>(tela, QStringLiteral("cxGrid1"))->findChild<QTableView*>()->model()->rowCount();
        };
        // Shared so that the count taken when the label is typed is visible to the later waiting
        // step. Every copy of the lambdas points at the same int.
        auto antes = std::make_shared<int>(0);
        r.passo(QStringLiteral("entrada da etiqueta"),
                [&tela] { return Controle<QLineEdit>(tela, QStringLiteral("Edit6"))->isEnabled(); });
        r.acao(QStringLiteral("etiqueta lida"), [&tela, caixa, linhas, antes] {
            *antes = linhas();
            Digita(tela, QStringLiteral("Edit6"), caixa);
        });
        // Example: with 4 rows before the read, the step passes once the grid has 5.
        r.passo(QStringLiteral("pesagem na grade"), [linhas, antes] { return linhas() > *antes; });
    });
}

} // namespace

int DemonstraPesagem(PGconn* conn, const std::function<void()>& abreTela, const QString& cenario)
{
    using Cenario = int (*)(PGconn*, const std::function<void()>&);
    // With an empty cenario all three run, in this order.
    const std::vector<std::pair<QString, Cenario>> cenarios = {{QStringLiteral("balanca"), demonstraBalanca},
                                                              {QStringLiteral("leitor"), demonstraLeitor},
                                                              {QStringLiteral("rastreabilidade"), demonstraRastreabilidade}};
    int resultado = 0;
    // An empty name counts as known and selects every scenario.
    bool conhecido = cenario.isEmpty();
    for (const auto& [nome, demonstra] : cenarios) {
        if (!cenario.isEmpty() && cenario != nome)
            continue;
        conhecido = true;
        const int r = demonstra(conn, abreTela);
        // The first nonzero result is kept, so a later success cannot hide an earlier failure, and
        // every chosen scenario still runs.
        if (resultado == 0)
            resultado = r;
    }
    if (!conhecido) {
        imprime(QStringLiteral("Cenário desconhecido: %1 (balanca, leitor ou rastreabilidade).").arg(cenario));
        // 2 tells an unknown name apart from a failed scenario's 1.
        return 2;
    }
    return resultado;
}

} // namespace talvo::host
