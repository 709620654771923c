#pragma once
// The weighing session with no screen: the production entry read the way the
// production-entry list reads it (its own statements), an operator who
// answers every message and question and is recorded, and the terminal's
// network scale switched off — the test hands the frames over itself.

#include "ContextoEntradaProducao.h"
#include "DataAccessTest.h"
#include "FramesBalanca.h"
#include "Query.h"
#include "RotinasBanco.h"
#include "SessaoPesagem.h"
#include "SqlEntradaProducao.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace talvo::test {

// An order's weighings: how many there are, and those after the demo's five
// in number order as "number:weight".
inline int PesagensDaOrdem(PgConnection& banco, qint64 ordem)
{
    return std::stoi(banco.value("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = " +
                                 std::to_string(ordem))
                         .value_or("0"));
}
inline std::vector<std::string> PesagensNovas(PgConnection& banco, qint64 ordem)
{
    return banco
        .exec("SELECT numero || ':' || to_char(peso, 'FM990.000') FROM talvo_pec.pesagem_desossa"
              " WHERE id_ordem_producao = " + std::to_string(ordem) + " AND numero > 5 ORDER BY numero")
        .column(0);
}

// The production-entry list's rows for a line and today, on one order.
class ContextoPlanta : public ContextoEntradaProducao {
public:
    ContextoPlanta(qint64 linha, qint64 ordem) : terminal_(NomeTerminal().toUpper())
    {
        Q_Linha.sql() = sqlentrada::Linhas;
        Q_Linha.paramByName(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).setValue(LeConfig(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).toDouble());
        Q_Linha.open();
        Q_Linha.locate(QStringLiteral("ID_LINHA_PRODUCAO"), linha);
        Q_Parametros.sql() = sqlentrada::Parametros;
        Q_Parametros.paramByName(QStringLiteral("codigo_empresa")).setValue(this->linha(QStringLiteral("CODIGO_EMPRESA")));
        Q_Parametros.open();
        Q_Entradas.sql() = sqlentrada::Entradas;
        Q_Entradas.bindParams({{QStringLiteral("ID_LINHA_PRODUCAO"), linha},
                               {QStringLiteral("DATA_DESOSSA"), QDateTime(dataProducao(), QTime())},
                               {QStringLiteral("ID_LOCAL_PRODUCAO"), 0},
                               {QStringLiteral("TERMINAL"), terminal_},
                               {QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), parametros(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"))},
                               {QStringLiteral("ID_PROCESSO"), 0},
                               {QStringLiteral("FILTRA_SITUACAO"), 0},
                               {QStringLiteral("PROGRAMADA"), QStringLiteral("X")},
                               {QStringLiteral("ATIVA"), QStringLiteral("X")},
                               {QStringLiteral("DESATIVADA"), QStringLiteral("X")}});
        Q_Entradas.open();
        EXPECT_TRUE(localizaOrdem(ordem)) << "order " << ordem << " not listed";
        Q_Balanca.sql() = sqlentrada::ParametroBalanca;
        Q_Balanca.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(this->linha(QStringLiteral("CODIGO_EMPRESA")));
        Q_Balanca.paramByName(QStringLiteral("ESTACAO")).setValue(terminal_);
        Q_Balanca.open();
    }

    QVariant ordem(const QString& campo) const override { return Q_Entradas.valorAtual(campo); }
    QVariant linha(const QString& campo) const override { return Q_Linha.valorAtual(campo); }
    QVariant parametros(const QString& campo) const override { return Q_Parametros.valorAtual(campo); }
    QVariant parametroBalanca(const QString& campo) const override { return Q_Balanca.valorAtual(campo); }
    qint64 idProcesso() const override { return 0; }
    QDate dataProducao() const override { return QDate::currentDate(); }
    QString nomeTerminal() const override { return terminal_; }
    QString aliasTerminal() const override { return Q_Balanca.valorAtual(QStringLiteral("NOME_ALIAS")).toString(); }
    qint64 localProducao() const override { return 0; }
    bool usandoLocalProducao() const override { return false; }
    int numeroDecimais() const override { return 2; }
    bool localizaOrdem(const QVariant& idOrdemProducao) override
    {
        return Q_Entradas.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao);
    }
    TF_ControleParadaProducao* paradaProducao() const override { return nullptr; }

private:
    QString terminal_;
    Query Q_Linha;
    Query Q_Parametros;
    Query Q_Entradas;
    Query Q_Balanca;
};

// The operator: every message recorded, weights out of limits not released.
class OperadorGravado : public TApresentacaoPesagem {
public:
    void mensagem(const QString& texto, int tamanho) override
    {
        mensagens << texto;
        tamanhos.push_back(tamanho);
        if (aoMostrar)
            aoMostrar();
    }
    void mensagemGrande(const QString& texto, int tamanho) override
    {
        grandes << texto;
        mensagem(texto, tamanho);
    }
    void aviso(const QString& titulo, const QString& texto, Interacao::Icone) override
    {
        mensagens << titulo + QStringLiteral(": ") + texto;
        tamanhos.push_back(0);
    }
    bool liberaPeso(const PedidoLiberacao& pedido) override
    {
        mensagens << pedido.texto;
        tamanhos.push_back(pedido.tamanho);
        pesagem << pedido.texto;
        return pedido.liberavel && libera;
    }
    QString portaEtiquetas() override { return pasta.filePath(QStringLiteral("etiquetas.prn")); }
    void som(bool erro) override { ++(erro ? sonsErro : sonsOk); }
    // Questions are recorded and answered from respostas, in order (No once they run out).
    bool pergunta(const QString& texto) override
    {
        perguntas << texto;
        return !respostas.empty() && respostas.takeFirst();
    }

    QStringList mensagens;
    QStringList grandes;  // those of the caption panel
    QStringList pesagem;  // those of the weighing message form
    // Forgets what was shown and played so far.
    void esquece()
    {
        mensagens.clear();
        grandes.clear();
        pesagem.clear();
        tamanhos.clear();
        sonsErro = 0;
        sonsOk = 0;
    }
    std::vector<int> tamanhos;
    bool libera = false;
    // Runs while a message is on the screen.
    std::function<void()> aoMostrar;
    int sonsErro = 0;
    int sonsOk = 0;
    QStringList perguntas;
    QList<bool> respostas;
    QTemporaryDir pasta;
};

class SessaoPesagemTest : public DataAccessTest {
protected:
    void SetUp() override
    {
        entraComoOperador("TERMSESSAO");
        // The test is the scale.
        db().exec("UPDATE talvo_pcp.parametro_balanca_item SET ip = NULL, comunicacao = 'X' WHERE id_parametro_balanca = 1");
    }
    void TearDown() override
    {
        sessao_.reset();
        contexto_.reset();
        DataAccessTest::TearDown();
    }

    // The session shown on an order of a line.
    TSessaoPesagem& abre(qint64 ordem, qint64 linha = 1)
    {
        sessao_.reset();
        contexto_ = std::make_unique<ContextoPlanta>(linha, ordem);
        sessao_ = std::make_unique<TSessaoPesagem>(*contexto_, operador);
        sessao_->Mostra();
        return *sessao_;
    }
    // A box in stock in warehouse 1 (product by its sequence), valid for some days.
    void poeCaixa(int id, const std::string& numero, int produto, double peso, const char* especie = "QUA",
                  int diasValidade = 8)
    {
        db().exec("INSERT INTO talvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade,"
                  " codigo_almoxarifado, cancelado, expedido, liberado, especie_movimento, data_validade, id_parametro_lote)"
                  " VALUES (" + std::to_string(id) + ", '" + numero + "', " + std::to_string(produto) + ", " +
                  std::to_string(peso) + ", 1, 1, 0, 0, 1, '" + especie + "', current_date + " +
                  std::to_string(diasValidade) + ", 1)");
    }
    // The session on an order in an entry form, what was shown opening it forgotten.
    TSessaoPesagem& abreNaForma(qint64 ordem, qint64 linha, int forma)
    {
        TSessaoPesagem& s = abre(ordem, linha);
        if (s.forma() != forma)
            s.EscolheForma(forma);
        operador.esquece();
        return s;
    }
    // What a keyboard reader does: the code typed into the label entry, then Enter.
    void digita(const QString& codigo)
    {
        sessao_->DigitaEtiqueta(codigo);
        sessao_->SaiEtiqueta();
    }
    // A serial reader's code.
    void le(const char* codigo) { sessao_->DataPacketLeitorPacket(QString::fromLatin1(codigo)); }
    // The scale settles on the net weight plus every tare on the screen, after an empty scale.
    void pesaLiquido(double liquido)
    {
        esvazia();
        pesa(liquido + sessao_->taras().pesagem().total());
    }
    // The scale settles on this gross weight, or moves.
    void pesa(double bruto, bool estavel = true)
    {
        sessao_->LeituraBalanca(QString::fromLatin1(MontaFrame(LayoutFrame{}, bruto, estavel)), false);
    }
    void esvazia() { pesa(0, false); }
    std::string valor(const std::string& sql) const { return db().value(sql).value_or("<null>"); }
    // Another terminal holds rows in its open transaction (outro): this
    // terminal confirms, and the other commits once the confirmation waits
    // for one of its locks. True when the confirmation waited.
    bool confirmaEsperando(PgConnection& outro)
    {
        return esperando(outro, [this] { sessao_->Confirma(); });
    }
    // The same for any action of this terminal.
    bool esperando(PgConnection& outro, const std::function<void()>& acao)
    {
        std::atomic<bool> esperou{false};
        std::thread outroTerminal([&] {
            PgConnection observador(plant().conninfo());
            for (int i = 0; i < 500 && !esperou; ++i) {
                esperou = observador.value("SELECT count(*) FROM pg_locks WHERE NOT granted").value_or("0") != "0";
                if (!esperou)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            outro.exec("COMMIT");
        });
        acao();
        outroTerminal.join();
        return esperou;
    }

    OperadorGravado operador;
    std::unique_ptr<ContextoPlanta> contexto_;
    std::unique_ptr<TSessaoPesagem> sessao_;
};

} // namespace talvo::test
