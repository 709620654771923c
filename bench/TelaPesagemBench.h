#pragma once
// The weighing screen of the benchmarks: a clone of the demo plant, the
// production-entry list on line 1 and the weighing screen over it, logged in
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

#include <functional>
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
    TelaPesagemBench(const std::string& nome, const std::function<void(test::PgConnection&)>& prepara)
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
        linha->setCurrentIndex(linha->findData(1));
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

// The screen of this benchmark program, made by the first run that asks for it.
inline std::unique_ptr<TelaPesagemBench>& InstanciaTela()
{
    static std::unique_ptr<TelaPesagemBench> instancia;
    return instancia;
}

inline TelaPesagemBench& Tela(const std::string& nome, const std::function<void(test::PgConnection&)>& prepara)
{
    if (!InstanciaTela())
        InstanciaTela() = std::make_unique<TelaPesagemBench>(nome, prepara);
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
