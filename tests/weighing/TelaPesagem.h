#pragma once
// The weighing screen opened the way the operator opens it: logged in as the
// demo operator, over the production-entry list of line 1 with one of
// today's orders selected, on this test's terminal.

#include "Connection.h"
#include "Dialogos.h"
#include "GradeDados.h"
#include "PgTest.h"
#include "U_PesagemDesossa.h"
#include "U_PesagemDesossaDetalhe.h"

#include <QComboBox>
#include <QDir>

#include <memory>

namespace talvo::test {

inline const char* const TerminalPesagem = "TERMPESAGEM";

class TelaPesagemTest : public PlantTest {
protected:
    void SetUp() override
    {
        qputenv("ClientName", TerminalPesagem);
        db().exec(std::string("UPDATE talvo_pcp.parametro_balanca SET estacao = '") + TerminalPesagem +
                  "' WHERE id_parametro_balanca = 1");
        host_ = std::make_unique<PgConnection>(plant().tcpConninfo("OPERADOR", demoPassword()));
        shared_ = std::make_unique<Connection>();
        shared_->adopt(host_->handle());
    }
    void TearDown() override
    {
        tela_.reset();
        lista_.reset();
        shared_.reset();
        host_.reset();
    }

    // The production-entry list on a line with an order selected, then the weighing screen shown over it.
    TF_PesagemDesossaDetalhe& abre(qint64 linha = 1, qint64 ordem = 10011)
    {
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
        return *tela_;
    }
    void salva(const QString& nome)
    {
        const QString pasta = QStringLiteral(TALVO_SCREENSHOT_DIR);
        QDir().mkpath(pasta);
        tela_->showNormal();
        tela_->resize(1280, 800);
        tela_->grab().save(pasta + QLatin1Char('/') + nome);
    }
    std::string valor(const std::string& sql) const { return db().value(sql).value_or("<null>"); }

    DialogosRoteirizados dialogos;
    std::unique_ptr<PgConnection> host_;
    std::unique_ptr<Connection> shared_;
    std::unique_ptr<TF_PesagemDesossa> lista_;
    std::unique_ptr<TF_PesagemDesossaDetalhe> tela_;
};

} // namespace talvo::test
