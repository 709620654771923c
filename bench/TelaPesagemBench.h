#pragma once
// The weighing screen of the benchmarks: a clone of the demo plant, the
// production-entry list on a line (1 unless told) and the weighing screen over it, logged in
// as the demo operator, with the session open and no scale device — the
// benchmark hands the frames over itself. Labels go to a scratch file.

#include "Connection.h"
#include "FramesBalanca.h"
#include "PlantDb.h"
#include "U_PesagemDesossa.h"
#include "U_PesagemDesossaDetalhe.h"
#include "U_PesagemQuarteioImpressora.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <memory>
#include <string>

namespace talvo::bench {

struct TelaPesagemBench {
    test::PlantDatabase database;
    Connection shared;
    std::unique_ptr<test::PgConnection> host;
    std::unique_ptr<TF_PesagemDesossa> lista;
    std::unique_ptr<TF_PesagemDesossaDetalhe> tela;
    QTemporaryDir etiquetas;

    // prepara changes the plant, on an administrator connection, before the screen opens.
    TelaPesagemBench(const std::string& nome, const std::function<void(test::PgConnection&)>& prepara, int idLinha = 1)
        : database(nome)
    {
        {
            test::PgConnection admin{database.conninfo()};
            prepara(admin);
            admin.exec("UPDATE talvo_pcp.parametro_balanca SET estacao = 'BENCH01' WHERE id_parametro_balanca = 1");
            admin.exec("UPDATE talvo_pcp.parametro_balanca_item SET ip = NULL, comunicacao = 'X'"
                       " WHERE id_parametro_balanca = 1");
        }
        qputenv("ClientName", "BENCH01");
        host = std::make_unique<test::PgConnection>(database.tcpConninfo("OPERADOR", test::demoPassword()));
        shared.adopt(host->handle());
        lista = std::make_unique<TF_PesagemDesossa>();
        lista->show();
        QComboBox* linha = lista->DBLookupComboBox2;
        linha->setCurrentIndex(linha->findData(idLinha));
        emit linha->activated(linha->currentIndex());
        tela = std::make_unique<TF_PesagemDesossaDetalhe>(*lista);
        tela->show();
        tela->impressora()->definePorta(etiquetas.filePath(QStringLiteral("etiquetas.prn")));
        tela->CheckBox1->setChecked(false);
        tela->SpeedButton10->click();
    }

    // A frame of the demo terminal's scale.
    static QString Quadro(double peso, bool estavel) { return QString::fromLatin1(MontaFrame(LayoutFrame{}, peso, estavel)); }
};

// Years of history (bench/history.sql, sized by BENCH_ANOS, BENCH_ORDENS and
// BENCH_PESAGENS) and limits every weight passes.
inline void GeraHistorico(test::PgConnection& admin)
{
    const auto ajuste = [&](const char* nome, const char* variavel, int padrao) {
        const char* v = std::getenv(variavel);
        admin.exec(std::string("SELECT set_config('bench.") + nome + "', '" + std::to_string(v ? std::atoi(v) : padrao) +
                   "', false)");
    };
    ajuste("anos", "BENCH_ANOS", 1);
    ajuste("ordens", "BENCH_ORDENS", 8);
    ajuste("pesagens", "BENCH_PESAGENS", 120);
    std::ifstream in(TALVO_BENCH_DIR "/history.sql");
    std::stringstream sql;
    sql << in.rdbuf();
    std::cerr << "generating plant history...\n";
    admin.exec(sql.str());
    std::cerr << "weighings: " << admin.value("SELECT count(*) FROM talvo_pec.pesagem_desossa").value_or("?") << "\n";
    admin.exec("UPDATE talvo_pcp.parametros SET limite_peso_minimo = 0, limite_peso_maximo = 1000");
}

// The screen of this benchmark program, made by the first run that asks for it.
inline std::unique_ptr<TelaPesagemBench>& InstanciaTela()
{
    static std::unique_ptr<TelaPesagemBench> instancia;
    return instancia;
}

inline TelaPesagemBench& Tela(const std::string& nome, const std::function<void(test::PgConnection&)>& prepara,
                              int idLinha = 1)
{
    if (!InstanciaTela())
        InstanciaTela() = std::make_unique<TelaPesagemBench>(nome, prepara, idLinha);
    return *InstanciaTela();
}

// The benchmark program: its screens and database go before the application does.
inline int ExecutaBenchmarks(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    InstanciaTela().reset();
    return 0;
}

} // namespace talvo::bench
